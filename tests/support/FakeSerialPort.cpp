#include "support/FakeSerialPort.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace testsupport {

class FakeSerialOpener::Port : public platform::SerialPort {
public:
    Port(PortState& state, std::vector<Attempt>& attempts, std::size_t attempt)
        : m_state(state), m_attempts(attempts), m_attempt(attempt), m_baud(state.driverBaud)
    {
        m_state.open = true;
    }
    ~Port() override { m_state.open = false; }

    bool SetQueueSizes(int, int) override { return true; }

    bool GetLineSettings(platform::LineSettings& out) override
    {
        if (m_state.failSettingsRead)
            return false;
        out = platform::LineSettings{};
        out.baud = m_baud;
        return true;
    }

    bool SetLineSettings(const platform::LineSettings& settings) override
    {
        m_baud = settings.baud;
        m_attempts[m_attempt].baud = settings.baud;
        m_position = 0;
        m_quietLeft = m_state.quietReads;
        return true;
    }

    int Read(char* buffer, int maxBytes) override
    {
        ++m_state.readCalls;
        if (m_state.failReads)
            return -1;
        if (m_quietLeft > 0) {
            --m_quietLeft;
            std::this_thread::sleep_for(m_state.quietEach);
            return 0;
        }
        const auto script = m_state.scripts.find(m_baud);
        if (script == m_state.scripts.end() || m_position == script->second.size()) {
            // A silent line takes a moment to say so, as a real one does.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        }
        std::size_t count = std::min(static_cast<std::size_t>(maxBytes), script->second.size() - m_position);
        if (m_state.readChunk > 0)
            count = std::min(count, static_cast<std::size_t>(m_state.readChunk));
        std::memcpy(buffer, script->second.data() + m_position, count);
        m_position += count;
        return static_cast<int>(count);
    }

    int Write(const char* data, int length) override
    {
        m_state.written.append(data, static_cast<std::size_t>(length));
        return length;
    }

private:
    PortState& m_state;
    std::vector<Attempt>& m_attempts;
    std::size_t m_attempt;
    int m_baud;
    std::size_t m_position = 0;
    int m_quietLeft = 0;
};

FakeSerialOpener::PortState* FakeSerialOpener::StateOf(int port)
{
    // Ports are numbered from 1. Any other number gives null, which makes the setters do nothing
    // and the queries return an empty or zero answer.
    return port >= 1 && port <= kPorts ? &m_states[port - 1] : nullptr;
}

const FakeSerialOpener::PortState* FakeSerialOpener::StateOf(int port) const
{
    return port >= 1 && port <= kPorts ? &m_states[port - 1] : nullptr;
}

void FakeSerialOpener::AddPort(int port, int driverBaud)
{
    if (PortState* s = StateOf(port)) {
        s->present = true;
        s->driverBaud = driverBaud;
    }
}

void FakeSerialOpener::Script(int port, int baud, std::string bytes)
{
    if (PortState* s = StateOf(port))
        s->scripts[baud] = std::move(bytes);
}

void FakeSerialOpener::SetReadChunk(int port, int bytes)
{
    if (PortState* s = StateOf(port))
        s->readChunk = bytes;
}

void FakeSerialOpener::QuietReadsFirst(int port, int reads, std::chrono::milliseconds each)
{
    if (PortState* s = StateOf(port)) {
        s->quietReads = reads;
        s->quietEach = each;
    }
}

void FakeSerialOpener::FailLineSettingsRead(int port)
{
    if (PortState* s = StateOf(port))
        s->failSettingsRead = true;
}

void FakeSerialOpener::FailReads(int port)
{
    if (PortState* s = StateOf(port))
        s->failReads = true;
}

std::unique_ptr<platform::SerialPort> FakeSerialOpener::Open(int portNumber)
{
    // Recorded before any check, so refused opens are listed too. The rate stays 0 until the
    // port's settings are set.
    m_attempts.push_back(Attempt{portNumber, 0});
    PortState* s = StateOf(portNumber);
    // Like the real device, a port is held exclusively.
    if (s == nullptr || !s->present || s->open)
        return nullptr;
    return std::make_unique<Port>(*s, m_attempts, m_attempts.size() - 1);
}

std::string FakeSerialOpener::Written(int port) const
{
    const PortState* s = StateOf(port);
    return s != nullptr ? s->written : std::string();
}

std::string FakeSerialOpener::WrittenAnywhere() const
{
    std::string all;
    for (const PortState& s : m_states)
        all += s.written;
    return all;
}

int FakeSerialOpener::ReadCalls(int port) const
{
    const PortState* s = StateOf(port);
    return s != nullptr ? s->readCalls : 0;
}

bool FakeSerialOpener::IsOpen(int port) const
{
    const PortState* s = StateOf(port);
    return s != nullptr && s->open;
}

}  // namespace testsupport
