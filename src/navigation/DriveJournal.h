// The journal of the drive under way: every point that enters the present
// Trak is also kept on disk, so a power cut loses at most the last few
// seconds. The user-interface thread only copies the point into a fixed
// queue; a writer thread of its own appends the queued points to the journal
// and syncs it at most a period after the first of them arrived, and sleeps
// while nothing arrives. The journal file is made at the drive's first point.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "navigation/TrakStore.h"

struct DriveJournalOptions {
    // Leaves a second for the write and the sync within the promised five.
    std::chrono::milliseconds syncPeriod{4000};
    std::uint64_t folderCap = std::uint64_t{500} << 20;
    // The receiver's recordings: on a full disk the oldest of them go before
    // the oldest earlier drive. Empty for none.
    std::string recordingsFolder;
};

class CDriveJournal {
public:
    explicit CDriveJournal(std::string folder, DriveJournalOptions options = {});
    // Finishes the drive if Finish was not called.
    ~CDriveJournal();
    CDriveJournal(const CDriveJournal&) = delete;
    CDriveJournal& operator=(const CDriveJournal&) = delete;

    // User-interface thread; never waits for the disk and allocates nothing.
    void Append(const TrakPoint& point);
    // The altitude of the newest point, when it came after the point.
    void SetAltitude(double time, double altitude);

    // Ends the drive: everything queued is written and synced, the journal
    // becomes its ".trk" (none for fewer than two points) and the folder is
    // kept under its cap. The ".trk" path, or empty. Later appends are ignored.
    std::string Finish();

    // The journal of this drive once its first point has been written (tests).
    std::string JournalPath() const;
    // Points that found the queue full (a disk that stopped answering).
    std::uint64_t Overflowed() const;

private:
    struct Entry {
        TrakPoint point;
        bool altitudeOnly;
    };
    static constexpr std::size_t kQueueSlots = 1024;

    void Run();
    bool OpenJournal(const TrakPoint& first);
    void WriteBatch(int count);
    // On a full disk: removes the oldest recording, else the oldest earlier
    // drive. False when nothing was left to remove.
    bool MakeRoom();

    const std::string m_folder;
    const DriveJournalOptions m_options;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Entry> m_queue;  // oldest first; never grows past its reserve
    std::chrono::steady_clock::time_point m_firstQueuedAt;
    bool m_quit = false;
    bool m_finished = false;
    double m_lastTime = -1.0;  // time of the newest appended point
    bool m_lastQueued = false;  // that point still waits in the queue
    std::uint64_t m_overflowed = 0;
    std::string m_journalPath;  // set by the writer under m_mutex

    // The writer thread's own.
    std::vector<Entry> m_batch;
    std::string m_text;
    int m_fd = -1;
    std::uint64_t m_goodBytes = 0;  // the journal's length up to its last whole write
    std::uint64_t m_otherDriveBytes = 0;
    bool m_tornTail = false;

    std::thread m_thread;
};
