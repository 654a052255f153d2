#include "gps/ReceiverRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/FileIo.h"
#include "platform/FolderCap.h"
#include "platform/Registry.h"
#include "platform/SpaceNotice.h"
#include "settings/Settings.h"

namespace {

// Far more names than one start can fill at 50 MB each.
constexpr int kMaxSequence = 100000;

bool Digits(std::string_view text, std::size_t from, std::size_t count)
{
    if (from + count > text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string StampOf(std::time_t start)
{
    std::tm parts{};
    char text[32] = "1970-01-01_000000";
    if (gmtime_r(&start, &parts) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d_%H%M%S", &parts);
    return text;
}

}  // namespace

bool IsRecordingName(std::string_view name)
{
    std::string_view stem = name;
    if (!stem.ends_with(kRecordingExtension))
        return false;
    stem.remove_suffix(std::string_view(kRecordingExtension).size());
    if (stem.size() < 17 || !Digits(stem, 0, 4) || stem[4] != '-' || !Digits(stem, 5, 2) || stem[7] != '-' ||
        !Digits(stem, 8, 2) || stem[10] != '_' || !Digits(stem, 11, 6))
        return false;
    if (stem.size() == 17)
        return true;
    return stem[17] == '_' && stem.size() > 18 && Digits(stem, 18, stem.size() - 18);
}

CReceiverRecorder::CReceiverRecorder(std::string folder, std::time_t start, RecordingOptions options)
    : m_folder(std::move(folder)), m_stem(StampOf(start)), m_options(options),
      m_ringBytes(std::max<std::size_t>(options.ringBytes, 2)), m_ring(new char[m_ringBytes])
{
    m_thread = std::thread([this] { Run(); });
}

CReceiverRecorder::~CReceiverRecorder()
{
    Finish();
}

void CReceiverRecorder::Take(const char* bytes, std::size_t count)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_quit)
            return;
        const std::size_t taken = std::min(count, m_ringBytes - m_count);
        m_dropped += count - taken;
        if (taken == 0)
            return;
        const std::size_t tail = (m_head + m_count) % m_ringBytes;
        const std::size_t first = std::min(taken, m_ringBytes - tail);
        std::memcpy(m_ring.get() + tail, bytes, first);
        std::memcpy(m_ring.get(), bytes + first, taken - first);
        const std::size_t half = m_ringBytes / 2;
        // The first byte of a period wakes the writer, which then sleeps until
        // the period is over or the ring is half full.
        wake = m_count == 0 || (m_count < half && m_count + taken >= half);
        if (m_count == 0)
            m_firstQueuedAt = std::chrono::steady_clock::now();
        m_count += taken;
    }
    if (wake)
        m_wake.notify_one();
}

void CReceiverRecorder::Finish()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_finished)
            return;
        m_finished = true;
        m_quit = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

std::string CReceiverRecorder::FilePath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

std::uint64_t CReceiverRecorder::Dropped() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void CReceiverRecorder::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_count > 0; });
        if (!m_quit)
            m_wake.wait_until(lock, m_firstQueuedAt + m_options.syncPeriod,
                              [this] { return m_quit || m_count >= m_ringBytes / 2; });
        // Only the taker moves the tail and only this thread the head, so the
        // bytes up to count stay put while they are written without the lock.
        const std::size_t head = m_head;
        const std::size_t count = m_count;
        const bool quit = m_quit;
        lock.unlock();
        const std::size_t first = std::min(count, m_ringBytes - head);
        std::size_t written = WriteOut(m_ring.get() + head, first);
        if (written == first)
            written += WriteOut(m_ring.get(), count - first);
        if (m_fd >= 0)
            ::fdatasync(m_fd);
        lock.lock();
        m_dropped += count - written;
        m_count -= count;
        // The next period starts at the front of the ring, with what came in
        // during the write moved there (when it neither wraps nor overlaps the
        // front): the writing keeps to the first pages instead of drifting
        // through all of them, and each page it reaches counts in the
        // program's memory.
        m_head = (head + count) % m_ringBytes;
        if (m_head >= m_count && m_head + m_count <= m_ringBytes) {
            std::memmove(m_ring.get(), m_ring.get() + m_head, m_count);
            m_head = 0;
        }
        // What came in during the write starts the next period.
        if (m_count > 0)
            m_firstQueuedAt = std::chrono::steady_clock::now();
        if (quit && m_count == 0)
            break;
    }
    lock.unlock();
    CloseFile();
}

std::size_t CReceiverRecorder::WriteOut(const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (size > 0) {
        if (m_fd < 0 && !OpenNext()) {
            if (errno == ENOSPC || errno == EDQUOT)
                platform::SetOutOfSpace(platform::KeptData::Recording, true);
            return done;
        }
        const std::uint64_t room = m_options.fileCap > m_fileBytes ? m_options.fileCap - m_fileBytes : 0;
        std::size_t cut = size;
        if (size > room) {
            // End the file after the last whole line that fits; a file that
            // holds nothing yet takes what fits of an endless line.
            const auto* newline = static_cast<const char*>(memrchr(data, '\n', static_cast<std::size_t>(room)));
            if (newline != nullptr)
                cut = static_cast<std::size_t>(newline - data) + 1;
            else
                cut = m_fileBytes == 0 ? static_cast<std::size_t>(room) : 0;
        }
        if (cut > 0 && !platform::WriteAll(m_fd, std::string_view(data, cut))) {
            const bool noSpace = errno == ENOSPC || errno == EDQUOT;
            // A half-written part would spoil the next line too: cut it off.
            const bool cutOff = ::ftruncate(m_fd, static_cast<off_t>(m_fileBytes)) == 0;
            if (!cutOff)
                CloseFile();
            // A full disk gives up the oldest recording, never a drive.
            if (noSpace && cutOff && platform::RemoveOldest(m_folder, IsRecordingName, FilePath()))
                continue;
            // What is left is dropped; the next period tries again.
            if (noSpace)
                platform::SetOutOfSpace(platform::KeptData::Recording, true);
            return done;
        }
        if (cut > 0)
            platform::SetOutOfSpace(platform::KeptData::Recording, false);
        m_fileBytes += cut;
        done += cut;
        data += cut;
        size -= cut;
        if (size > 0) {
            ::fdatasync(m_fd);
            CloseFile();
        }
    }
    return done;
}

bool CReceiverRecorder::OpenNext()
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    std::string path;
    while (m_fd < 0 && m_sequence < kMaxSequence) {
        ++m_sequence;
        path = m_folder + "/" + m_stem;
        if (m_sequence > 1)
            path += "_" + std::to_string(m_sequence);
        path += kRecordingExtension;
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (m_fd < 0 && errno != EEXIST) {
            // Tried again at the next write, under the same number.
            --m_sequence;
            return false;
        }
    }
    if (m_fd < 0)
        return false;
    m_fileBytes = 0;
    // The name must survive a power cut as well as what is written.
    platform::SyncFolder(m_folder);
    {
        std::lock_guard lock(m_mutex);
        m_path = path;
    }
    // The file under way counts as full, so the folder never goes over.
    const std::uint64_t others =
        m_options.folderCap > m_options.fileCap ? m_options.folderCap - m_options.fileCap : 0;
    platform::PruneFolder(m_folder, others, IsRecordingName, path);
    return true;
}

void CReceiverRecorder::CloseFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::string RecordingFolderOf(const std::string& installDir)
{
    return installDir + "/Logs";
}

std::unique_ptr<CReceiverRecorder> StartReceiverRecording(platform::Registry& registry, const std::string& installDir,
                                                          std::time_t now)
{
    const auto record = registry.QueryNumber(platform::RegistryRoot::CurrentUser, kUserKey, kRecordReceiverValue);
    if (record && *record == 0)
        return nullptr;
    RecordingOptions options;
    options.folderCap = platform::FolderCapFromRegistry(registry, kUserKey, kLogsCapValue, options.folderCap);
    // A small cap still leaves room for ten files, so pruning removes old
    // recordings rather than the one being written.
    options.fileCap = std::min(options.fileCap, std::max<std::uint64_t>(options.folderCap / 10, 64 << 10));
    return std::make_unique<CReceiverRecorder>(RecordingFolderOf(installDir), now, options);
}
