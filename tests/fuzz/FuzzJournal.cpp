// The drive journal at a start of the program: a journal an earlier run left
// (the input up to its first zero byte) is recovered into its ".trk", then a
// new drive is journalled from the points and altitudes the rest of the input
// describes and finished into its own ".trk". Each ".trk" must hold every
// point of its drive, newest first, as far as six decimals (four for the
// time) carry them, with the altitudes that came after their points.
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "navigation/DriveFolder.h"
#include "navigation/DriveJournal.h"
#include "navigation/DriveKeeping.h"
#include "navigation/TrakLine.h"
#include "support/MemoryRegistry.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLeftOver = "2026-06-15_083000";
constexpr double kPi = 3.14159265358979323846;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int Signed16()
    {
        const int low = Byte();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | Byte() << 8));
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A point of a drive, in the ranges the GPS store gives: a time of day that
// moves on by 0 to 25.5 s, any position, speed and course.
TrakPoint NextPoint(Bytes& in, double& clock)
{
    TrakPoint p;
    clock += in.Byte() * 0.1;
    if (clock >= 86400.0)
        clock -= 86400.0;
    const int seconds = static_cast<int>(clock);
    p.time = seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60 + (clock - seconds);
    p.lat = in.Signed16() / 32768.0 * kPi / 2;
    p.lon = in.Signed16() / 32768.0 * kPi;
    p.speed = in.Byte() * 0.37;
    p.course = in.Byte() * (360.0 / 256);
    const int altitude = in.Signed16();
    p.altitude = altitude == -32768 ? kNoAltitude : altitude / 4.0;
    const std::uint8_t date = in.Byte();
    if (date == 255) {  // any text the store could hold
        for (std::size_t i = 0; i + 1 < sizeof p.date; ++i)
            p.date[i] = static_cast<char>(in.Byte());
    } else if (date != 0) {
        std::snprintf(p.date, sizeof p.date, "%02d/%02d/%02d", date % 28 + 1, date / 28 % 12 + 1, date % 100);
    }
    return p;
}

bool Near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * (1.0 + 1e-9) + std::fabs(b) * 1e-15;
}

bool DateKeptWhole(const char* date)
{
    if (date[0] == '\0')
        return false;
    for (const char* c = date; *c != '\0'; ++c)
        if (IsTrakBlank(*c))
            return false;
    return true;
}

// Until the journal holds a line for each point appended, or a tenth of a
// second (a writer that fell behind changes how the lines come, not what
// they say).
void WaitUntilWritten(const CDriveJournal& journal, std::size_t points)
{
    for (int tries = 0; tries < 500; ++tries) {
        const std::string path = journal.JournalPath();
        if (points == 0 || (!path.empty() && fuzz::JournalPointLines(fuzz::FileText(path)) >= points))
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The ".trk" holds the drive newest first.
void CheckTrak(const std::string& path, const std::vector<TrakPoint>& drive, const char* what)
{
    std::vector<TrakPoint> read;
    ReadTrakPoints(fuzz::FileText(path), read);
    if (read.size() != drive.size()) {
        std::fprintf(stderr, "%s: %zu points driven, %zu in %s\n", what, drive.size(), read.size(), path.c_str());
        std::abort();
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
        const TrakPoint& got = read[i];
        const TrakPoint& want = drive[drive.size() - 1 - i];
        const bool same = Near(got.time, want.time, 5e-5) && Near(got.lat, want.lat, 5e-7) &&
                          Near(got.lon, want.lon, 5e-7) && Near(got.speed, want.speed, 5e-7) &&
                          Near(got.course, want.course, 5e-7) && Near(got.altitude, want.altitude, 5e-7) &&
                          (!DateKeptWhole(want.date) || std::strcmp(got.date, want.date) == 0);
        if (!same) {
            std::fprintf(stderr,
                         "%s: point %zu of the .trk is %.6f %s %.9f %.9f %.9f %.9f %.9f,\n"
                         "  the drive's is %.6f %s %.9f %.9f %.9f %.9f %.9f\n",
                         what, i, got.time, got.date, got.lat, got.lon, got.speed, got.course, got.altitude,
                         want.time, want.date, want.lat, want.lon, want.speed, want.course, want.altitude);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string installDir = fuzz::ScratchFolder();
    const std::string folder = DriveFolderOf(installDir);
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);

    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t leftOverSize = zero != nullptr ? static_cast<std::size_t>(zero - data) : size;
    const std::string_view leftOver(reinterpret_cast<const char*>(data), leftOverSize);
    const std::string leftOverStem = folder + "/" + kLeftOver;
    fuzz::Check(platform::WriteFileAtomically(leftOverStem + kJournalExtension, leftOver), "journal written");
    const std::vector<TrakPoint> recovered = ReadJournalText(leftOver).points;

    // As the program starts: earlier journals become ".trk" files first.
    testsupport::MemoryRegistry registry;
    std::unique_ptr<CDriveJournal> journal = StartDriveKeeping(registry, installDir);
    fuzz::Check(journal != nullptr, "drives are kept unless the registry says otherwise");
    fuzz::Check(!fs::exists(leftOverStem + kJournalExtension, error), "a left-over journal is recovered");
    fuzz::Check(fs::exists(leftOverStem + ".trk", error) == (recovered.size() >= 2),
                "a left-over journal of two points or more becomes a .trk");
    if (recovered.size() >= 2)
        CheckTrak(leftOverStem + ".trk", recovered, "recovered");

    Bytes in(zero != nullptr ? zero + 1 : data + size, zero != nullptr ? size - leftOverSize - 1 : 0);
    // The program's writer waits four seconds before it writes; a writer that
    // writes at once interleaves its writes with the appends, and altitudes
    // then also come as lines of their own.
    const bool atOnce = (in.Byte() & 1) != 0;
    if (atOnce) {
        journal->Finish();
        DriveJournalOptions options;
        options.syncPeriod = std::chrono::milliseconds(0);
        options.folderCap = kDriveFolderCap;
        journal = std::make_unique<CDriveJournal>(folder, options);
    }
    std::vector<TrakPoint> drive;
    double clock = 8 * 3600.0;
    // Fewer entries than the journal's queue holds, however slow its writer.
    for (int ops = 0; !in.Empty() && ops < 900; ++ops) {
        const std::uint8_t op = in.Byte();
        if ((op & 3) < 2) {
            drive.push_back(NextPoint(in, clock));
            journal->Append(drive.back());
            continue;
        }
        if ((op & 3) == 2) {
            // The writer takes what is queued, so that an altitude after this
            // comes as a line of its own.
            if (atOnce)
                WaitUntilWritten(*journal, drive.size());
            continue;
        }
        // The altitude of the newest point, or of some other moment (ignored).
        const double altitude = in.Signed16() / 4.0;
        if (drive.empty())
            continue;
        const bool newest = (op & 4) == 0;
        journal->SetAltitude(newest ? drive.back().time : drive.back().time + 0.02 + (op >> 3), altitude);
        if (newest)
            drive.back().altitude = altitude;
    }
    const std::string trak = journal->Finish();
    fuzz::Check(journal->Overflowed() == 0, "the queue holds a short drive");
    fuzz::Check(trak.empty() == (drive.size() < 2), "a drive of two points or more becomes a .trk");
    if (!trak.empty())
        CheckTrak(trak, drive, "journalled");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        fuzz::Check(!it->path().string().ends_with(kJournalExtension), "no journal stays after the drive ends");
    return 0;
}
