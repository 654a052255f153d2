#include "navigation/DriveJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "gps/ReceiverRecorder.h"
#include "navigation/DriveFolder.h"
#include "navigation/TrakLine.h"
#include "platform/FileIo.h"
#include "platform/FolderCap.h"
#include "platform/SpaceNotice.h"

namespace {

constexpr double kPairTolerance = 0.001;

bool IsNoSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

}  // namespace

CDriveJournal::CDriveJournal(std::string folder, DriveJournalOptions options)
    : m_folder(std::move(folder)), m_options(options)
{
    // Room only: a slot's memory is touched when a point first fills it, and
    // as the writer takes the whole queue each time, the points of a period
    // fill the first few slots again and again. Built up front, the two
    // queues would keep all their slots in the program's memory for a queue
    // that, but for a stalled disk, never holds more than a few points.
    m_queue.reserve(kQueueSlots);
    m_batch.reserve(kQueueSlots);
    m_text.reserve(kQueueSlots * kTrakLineBytes);
    m_thread = std::thread([this] { Run(); });
}

CDriveJournal::~CDriveJournal()
{
    Finish();
}

void CDriveJournal::Append(const TrakPoint& point)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_quit)
            return;
        m_lastTime = point.time;
        if (m_queue.size() == kQueueSlots) {
            ++m_overflowed;
            m_lastQueued = false;
            return;
        }
        m_queue.push_back({point, false});
        m_lastQueued = true;
        if (m_queue.size() == 1) {
            m_firstQueuedAt = std::chrono::steady_clock::now();
            wake = true;
        }
    }
    // Only the first point of a period wakes the writer, which then sleeps
    // until the period is over.
    if (wake)
        m_wake.notify_one();
}

void CDriveJournal::SetAltitude(double time, double altitude)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_quit || m_lastTime < 0.0 || !(std::fabs(time - m_lastTime) < kPairTolerance))
            return;
        if (m_lastQueued) {
            m_queue.back().point.altitude = altitude;
            return;
        }
        if (m_queue.size() == kQueueSlots) {
            ++m_overflowed;
            return;
        }
        TrakPoint only;
        only.time = time;
        only.altitude = altitude;
        m_queue.push_back({only, true});
        if (m_queue.size() > 1)
            return;
        m_firstQueuedAt = std::chrono::steady_clock::now();
    }
    m_wake.notify_one();
}

std::string CDriveJournal::Finish()
{
    {
        std::lock_guard lock(m_mutex);
        // A second call, such as the destructor's after an explicit Finish, does nothing and
        // returns an empty path.
        if (m_finished)
            return {};
        m_finished = true;
        m_quit = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();

    std::string trak;
    // JournalPath takes the mutex itself, so it is called outside the locked block. The path is
    // empty when no journal was ever made.
    const std::string journal = JournalPath();
    if (!journal.empty() && FinishJournal(journal) == JournalEnd::TrakWritten)
        trak = journal.substr(0, journal.size() - std::string_view(kJournalExtension).size()) + ".trk";
    if (!journal.empty())
        PruneDrives(m_folder, m_options.folderCap);
    return trak;
}

std::string CDriveJournal::JournalPath() const
{
    std::lock_guard lock(m_mutex);
    return m_journalPath;
}

std::uint64_t CDriveJournal::Overflowed() const
{
    std::lock_guard lock(m_mutex);
    return m_overflowed;
}

void CDriveJournal::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (!m_quit)
            m_wake.wait_until(lock, m_firstQueuedAt + m_options.syncPeriod, [this] { return m_quit; });
        // The two swap their storage: nothing is copied or allocated.
        m_batch.swap(m_queue);
        m_queue.clear();
        const int count = static_cast<int>(m_batch.size());
        m_lastQueued = false;
        const bool quit = m_quit;
        lock.unlock();
        WriteBatch(count);
        lock.lock();
        if (quit && m_queue.empty())
            break;
    }
    lock.unlock();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool CDriveJournal::OpenJournal(const TrakPoint& first)
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    const std::string base = m_folder + "/" + DriveBaseName(first, std::time(nullptr));
    for (int n = 1; n < 1000 && m_fd < 0; ++n) {
        const std::string stem = n == 1 ? base : base + "_" + std::to_string(n);
        // A finished drive with this name would be overwritten when the journal is turned into its
        // ".trk", so the next number is tried: the plain name, then "_2", up to "_999".
        if (std::filesystem::exists(stem + ".trk", error))
            continue;
        const std::string path = stem + kJournalExtension;
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        // EEXIST means that another journal has this name, and the loop goes on; any other error
        // would meet the next name as well.
        if (m_fd < 0 && errno != EEXIST)
            return false;
        if (m_fd >= 0) {
            // Held until the drive ends, so that another instance starting
            // meanwhile leaves this journal alone.
            ::flock(m_fd, LOCK_EX | LOCK_NB);
            // The name must survive a power cut as well as what is written.
            platform::SyncFolder(m_folder);
            std::lock_guard lock(m_mutex);
            m_journalPath = path;
        }
    }
    if (m_fd < 0)
        return false;
    // The new journal is still empty, so the total returned is that of the other drives.
    m_otherDriveBytes = PruneDrives(m_folder, m_options.folderCap, JournalPath());
    return true;
}

void CDriveJournal::WriteBatch(int count)
{
    int from = 0;
    // Altitudes of a point already written need no journal file of their own.
    while (m_fd < 0 && from < count && m_batch[from].altitudeOnly)
        ++from;
    if (from == count)
        return;
    if (m_fd < 0 && !OpenJournal(m_batch[from].point)) {
        if (IsNoSpace(errno))
            platform::SetOutOfSpace(platform::KeptData::Drive, true);
        return;
    }
    m_text.clear();
    // A line a failed write left half written ends here, as a line of its own.
    if (m_tornTail)
        m_text += '\n';
    for (int i = from; i < count; ++i) {
        const TrakPoint& p = m_batch[i].point;
        if (m_batch[i].altitudeOnly) {
            m_text += "A ";
            AppendFixed(m_text, p.time, 4);
            m_text += ' ';
            AppendFixed(m_text, p.altitude, 6);
            m_text += '\n';
        } else {
            AppendTrakLine(m_text, p);
        }
    }
    while (!platform::WriteAll(m_fd, m_text) || ::fdatasync(m_fd) != 0) {
        const bool noSpace = IsNoSpace(errno);
        // A full disk may have taken part of a line: cut it off, or it would
        // spoil the next line too.
        m_tornTail = ::ftruncate(m_fd, static_cast<off_t>(m_goodBytes)) != 0;
        if (noSpace && !m_tornTail && MakeRoom())
            continue;
        // These points are lost; the next batch tries again, so keeping
        // resumes by itself once there is space.
        if (noSpace)
            platform::SetOutOfSpace(platform::KeptData::Drive, true);
        return;
    }
    platform::SetOutOfSpace(platform::KeptData::Drive, false);
    m_tornTail = false;
    m_goodBytes += m_text.size();
    if (m_otherDriveBytes + m_goodBytes > m_options.folderCap) {
        const std::uint64_t total = PruneDrives(m_folder, m_options.folderCap, JournalPath());
        m_otherDriveBytes = total > m_goodBytes ? total - m_goodBytes : 0;
    }
}

bool CDriveJournal::MakeRoom()
{
    if (!m_options.recordingsFolder.empty() &&
        platform::RemoveOldest(m_options.recordingsFolder, IsRecordingName))
        return true;
    return RemoveOldestDrive(m_folder, JournalPath());
}
