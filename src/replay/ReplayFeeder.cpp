/*
 * Cuts a log's text into epochs and plays them in a loop into a pseudo-terminal from a worker
 * thread. A load has to succeed before Start, and because Run reads m_epochs without the lock, a
 * further load belongs after Stop. Run and Stop meet at the stop flag under m_mutex, as Run and
 * EpochsSent do at the count.
 */
#include "replay/ReplayFeeder.h"

#include <chrono>

#include "platform/FileIo.h"

namespace {

// Logs are small; anything larger is not a receiver log.
constexpr std::size_t kMaxLogBytes = 64u * 1024u * 1024u;

bool IsRmc(const std::string& line)
{
    // "$GPRMC", "$GNRMC", ...: any talker.
    return line.size() >= 6 && line[0] == '$' && line.compare(3, 3, "RMC") == 0;
}

}  // namespace

CReplayFeeder::~CReplayFeeder()
{
    Stop();
}

bool CReplayFeeder::Load(const std::string& path, std::string& error)
{
    const auto text = platform::ReadFileBytes(path, kMaxLogBytes);
    if (!text) {
        error = "cannot read " + path;
        return false;
    }
    return LoadText(*text, error);
}

bool CReplayFeeder::LoadText(const std::string& text, std::string& error)
{
    m_epochs.clear();
    std::string epoch;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.empty())
            continue;
        epoch += line;
        epoch += "\r\n";
        if (IsRmc(line)) {
            m_epochs.push_back(std::move(epoch));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            epoch.clear();
        }
    }
    // Sentences after the last RMC form an epoch of their own, so a log without any RMC plays as
    // one.
    if (!epoch.empty())
        m_epochs.push_back(std::move(epoch));
    if (m_epochs.empty()) {
        error = "the log holds no sentence";
        return false;
    }
    if (!m_pty)
        m_pty = std::make_unique<platform::PseudoTerminal>();
    return true;
}

const std::string& CReplayFeeder::DevicePath() const
{
    static const std::string kNone;
    return m_pty ? m_pty->SlavePath() : kNone;
}

bool CReplayFeeder::Start(double epochsPerSecond)
{
    if (!m_pty || !m_pty->IsOpen() || m_epochs.empty() || m_thread.joinable())
        return false;
    // The negated test also catches NaN, which then runs at one epoch a second.
    if (!(epochsPerSecond > 0.0))
        epochsPerSecond = 1.0;
    m_stop = false;
    m_thread = std::thread([this, epochsPerSecond] { Run(epochsPerSecond); });
    return true;
}

// The lock is released before the join because Run needs it to wake and see the flag.
void CReplayFeeder::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

int CReplayFeeder::EpochsSent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void CReplayFeeder::Run(double epochsPerSecond)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / epochsPerSecond));
    auto due = Clock::now();
    for (std::size_t i = 0;; i = (i + 1) % m_epochs.size()) {
        const std::string& epoch = m_epochs[i];
        // A line nobody drains is given up on after a moment, as a receiver's
        // bytes are lost when nobody listens.
        m_pty->Write(epoch.data(), static_cast<int>(epoch.size()), 200);
        std::unique_lock lock(m_mutex);
        ++m_sent;
        // The deadline advances from the previous one, not from the present, so time spent writing
        // does not slow the rate: at 10 epochs a second, a 30 ms write leaves a 70 ms wait.
        due += period;
        if (m_stopSignal.wait_until(lock, due, [this] { return m_stop; }))
            return;
        if (Clock::now() > due + period * 4)
            due = Clock::now();  // after a stall, carry on at the rate instead of bursting
    }
}
