// Everything the receiver sends, kept as it came: one ".nmea" file per start
// of the program in InstallDir/Logs, named by the start's date and time (UTC),
// "yyyy-mm-dd_hhmmss.nmea", continued in "..._2.nmea", "..._3.nmea" when a file
// is full. The GPS worker only copies each read into a fixed ring; a writer
// thread of its own writes the ring out and syncs it at most a period after
// the first byte arrived (sooner when the ring is half full), and sleeps while
// nothing arrives. Files end at a line end where one fits, so each plays on
// its own; the folder is kept under its cap by removing the oldest files, and
// a full disk gives up the oldest recordings before the driver is told.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct RecordingOptions {
    // Leaves a second for the write and the sync within the promised five.
    std::chrono::milliseconds syncPeriod{4000};
    std::uint64_t fileCap = std::uint64_t{50} << 20;
    std::uint64_t folderCap = std::uint64_t{500} << 20;
    // Room for a disk that stalls: about 20 s of the busiest stream a serial
    // line carries (115200 baud), 15 s of a ten-epoch receiver of several
    // systems, minutes of a usual one. Only the pages a period fills count in
    // the program's memory.
    std::size_t ringBytes = std::size_t{256} << 10;
};

inline constexpr const char* kRecordingExtension = ".nmea";
// Under the user key; 0 switches recording off.
inline constexpr const char* kRecordReceiverValue = "RecordReceiver";
// Under the user key: the Logs folder's cap in megabytes (500 without it).
inline constexpr const char* kLogsCapValue = "LogsCapMB";

namespace platform {
class Registry;
}

// "yyyy-mm-dd_hhmmss" with an optional "_n", then ".nmea": the names the
// recorder makes, and the only files it counts or removes.
bool IsRecordingName(std::string_view name);

class CReceiverRecorder {
public:
    CReceiverRecorder(std::string folder, std::time_t start, RecordingOptions options = {});
    // Finishes the recording if Finish was not called.
    ~CReceiverRecorder();
    CReceiverRecorder(const CReceiverRecorder&) = delete;
    CReceiverRecorder& operator=(const CReceiverRecorder&) = delete;

    // One thread (the GPS worker): never waits for the disk, allocates nothing.
    // Bytes that find the ring full are dropped and counted.
    void Take(const char* bytes, std::size_t count);

    // Writes and syncs everything taken and closes the file. Later bytes are
    // ignored.
    void Finish();

    // The file being written, empty before the first byte (tests).
    std::string FilePath() const;
    // Bytes that found the ring full or could not be written.
    std::uint64_t Dropped() const;

private:
    void Run();
    // Writes [data, data + size) into the files, starting new ones as they
    // fill. Returns how many bytes went out before a file could not be made
    // or written.
    std::size_t WriteOut(const char* data, std::size_t size);
    bool OpenNext();
    void CloseFile();

    const std::string m_folder;
    const std::string m_stem;
    const RecordingOptions m_options;
    const std::size_t m_ringBytes;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unique_ptr<char[]> m_ring;
    std::size_t m_head = 0;  // oldest byte not yet written
    std::size_t m_count = 0;
    std::chrono::steady_clock::time_point m_firstQueuedAt;
    bool m_quit = false;
    bool m_finished = false;
    std::uint64_t m_dropped = 0;
    std::string m_path;  // set by the writer under m_mutex

    // The writer thread's own.
    int m_fd = -1;
    int m_sequence = 0;  // the number of the last name tried
    std::uint64_t m_fileBytes = 0;

    std::thread m_thread;
};

std::string RecordingFolderOf(const std::string& installDir);

// The recording of this start, or null when the registry switches it off.
std::unique_ptr<CReceiverRecorder> StartReceiverRecording(platform::Registry& registry, const std::string& installDir,
                                                          std::time_t now);
