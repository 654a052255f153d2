#include "navigation/DriveFolder.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "navigation/TrakLine.h"
#include "platform/FileIo.h"
#include "platform/FolderCap.h"

namespace fs = std::filesystem;

namespace {

// A journal of a whole day at 10 fixes a second is about 65 MB.
constexpr std::size_t kMaxJournalBytes = std::size_t{256} << 20;
// The journal writes the time of an altitude line rounded to four decimals, so an exact comparison
// could miss the point it belongs to.
constexpr double kPairTolerance = 0.001;
constexpr double kHalfTurn = 3.2;  // a little over pi: radians beyond this are no angle

bool Digits(std::string_view text, std::size_t from, std::size_t count)
{
    if (from + count > text.size())
        return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Checks nothing itself: the caller must have passed the same range through Digits, and the range
// must be short enough for an int.
int Number(std::string_view text, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// "yyyy-mm-dd_hhmmss" with an optional "_n" after it, then the extension.
bool IsDriveFile(std::string_view name)
{
    std::string_view stem(name);
    if (stem.ends_with(".trk"))
        stem.remove_suffix(4);
    else if (stem.ends_with(kJournalExtension))
        stem.remove_suffix(std::string_view(kJournalExtension).size());
    else
        return false;
    // "2024-05-01_093000" is 17 characters: the date in 0 to 9, the underscore at 10, the time in
    // 11 to 16.
    if (stem.size() < 17 || !Digits(stem, 0, 4) || stem[4] != '-' || !Digits(stem, 5, 2) || stem[7] != '-' ||
        !Digits(stem, 8, 2) || stem[10] != '_' || !Digits(stem, 11, 6))
        return false;
    if (stem.size() == 17)
        return true;
    // "_2" after the 17 characters passes; an underscore with nothing behind it is 18 characters
    // long and fails.
    return stem[17] == '_' && stem.size() > 18 && Digits(stem, 18, stem.size() - 18);
}

bool Plausible(const TrakPoint& p)
{
    // The time is hhmmss as one number, so 235959.9 passes and 240000 does not. A NaN latitude or
    // longitude fails its comparison and needs no isfinite.
    return std::isfinite(p.time) && p.time >= 0.0 && p.time < 240000.0 && std::fabs(p.lat) <= kHalfTurn / 2 &&
           std::fabs(p.lon) <= kHalfTurn && std::isfinite(p.speed) && std::isfinite(p.course) &&
           std::isfinite(p.altitude);
}

// "A time altitude": the altitude of the point with that time, which came
// after the point had been written.
bool ApplyAltitudeLine(std::string_view line, JournalContents& out)
{
    TrakTokenReader reader(line.substr(1));
    double time = 0.0;
    double altitude = 0.0;
    if (!reader.NextNumber(time) || !reader.NextNumber(altitude) || !reader.AtEnd() || !std::isfinite(altitude))
        return false;
    // The line belongs to the newest point read so far. When the times differ, as after a point
    // line that was dropped, the altitude is ignored, yet the line counts as readable.
    if (!out.points.empty() && std::fabs(out.points.back().time - time) < kPairTolerance)
        out.points.back().altitude = altitude;
    return true;
}

}  // namespace

std::string DriveBaseName(const TrakPoint& first, std::time_t now)
{
    int year = 0;
    int month = 0;
    int day = 0;
    const std::string_view date(first.date);
    // The range is checked before the cast, because converting NaN or a huge double to long is
    // undefined. 93015.5 becomes 93015 and is split into 9, 30 and 15; -1 marks a time that cannot
    // be used.
    const long clock = std::isfinite(first.time) && first.time >= 0.0 && first.time < 240000.0
                           ? static_cast<long>(first.time)
                           : -1;
    int hour = static_cast<int>(clock / 10000);
    int minute = static_cast<int>(clock / 100 % 100);
    int second = static_cast<int>(clock % 100);
    // The date must read dd/mm/yy. Second 60, a leap second, is let through here and written as 00
    // in the name.
    if (date.size() == 8 && Digits(date, 0, 2) && date[2] == '/' && Digits(date, 3, 2) && date[5] == '/' &&
        Digits(date, 6, 2) && clock >= 0 && hour < 24 && minute < 60 && second < 61) {
        day = Number(date, 0, 2);
        month = Number(date, 3, 2);
        const int yy = Number(date, 6, 2);
        // Receivers give two digits; the track files began in the 1990s.
        year = yy < 80 ? 2000 + yy : 1900 + yy;
    }
    // The day is still 0 when the block above was skipped, so this catches an unreadable fix as
    // well as an impossible date. Date and time are replaced together, so a name never mixes the
    // fix's time with the clock's date.
    if (day < 1 || day > 31 || month < 1 || month > 12) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        year = utc.tm_year + 1900;
        month = utc.tm_mon + 1;
        day = utc.tm_mday;
        hour = utc.tm_hour;
        minute = utc.tm_min;
        second = utc.tm_sec;
    }
    char name[40];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d%02d%02d", year % 10000, month, day, hour, minute,
                  second % 60);
    return name;
}

JournalContents ReadJournalText(std::string_view text)
{
    JournalContents out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // Written up to the cut and no further.
            ++out.dropped;
            break;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (line[0] == 'A') {
            if (!ApplyAltitudeLine(line, out))
                ++out.dropped;
            continue;
        }
        TrakTokenReader reader(line);
        TrakPoint point;
        // AtEnd refuses a line with more text after a complete point, such as two lines run
        // together.
        if (ReadTrakPoint(reader, point) && reader.AtEnd() && Plausible(point))
            out.points.push_back(point);
        else
            ++out.dropped;
    }
    return out;
}

JournalEnd FinishJournal(const std::string& journalPath)
{
    const auto bytes = platform::ReadFileBytes(journalPath, kMaxJournalBytes);
    if (!bytes)
        return JournalEnd::Failed;
    const JournalContents contents = ReadJournalText(*bytes);
    std::error_code error;
    // One point makes no track, so the journal goes without a ".trk" in its place.
    if (contents.points.size() < 2) {
        fs::remove(journalPath, error);
        return JournalEnd::TooShort;
    }
    std::string text;
    text.reserve(contents.points.size() * kTrakLineBytes);
    // The journal is oldest first and a ".trk" newest first, hence the walk from the back.
    for (auto it = contents.points.rbegin(); it != contents.points.rend(); ++it)
        AppendTrakLine(text, *it);
    // Relies on the path ending in the journal extension, which is cut off by length without a
    // check.
    const std::string stem = journalPath.substr(0, journalPath.size() - std::string_view(kJournalExtension).size());
    // The ".trk" is whole on the disk before the journal goes: a cut between
    // the two leaves both, and the next start writes the same ".trk" again.
    if (!platform::WriteFileAtomically(stem + ".trk", text))
        return JournalEnd::Failed;
    fs::remove(journalPath, error);
    return JournalEnd::TrakWritten;
}

namespace {

// The journal of a drive under way in another instance of the program, whose
// writer holds a lock on it. Anything but a regular file of that name is left
// to FinishJournal to refuse; opening it here could wait for ever.
bool InUse(const std::string& journal)
{
    const int fd = platform::OpenRegularFile(journal);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

}  // namespace

int RecoverJournals(const std::string& folder)
{
    // The names are gathered before any work, because FinishJournal adds and removes files in the
    // very folder being listed. A missing folder sets the error, and the loop then does not run.
    std::vector<std::string> journals;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(kJournalExtension) && IsDriveFile(name))
            journals.push_back(it->path().string());
    }
    int kept = 0;
    for (const std::string& journal : journals)
        kept += !InUse(journal) && FinishJournal(journal) == JournalEnd::TrakWritten ? 1 : 0;
    return kept;
}

std::uint64_t PruneDrives(const std::string& folder, std::uint64_t capBytes, const std::string& keep)
{
    return platform::PruneFolder(folder, capBytes, IsDriveFile, keep);
}

bool RemoveOldestDrive(const std::string& folder, const std::string& keep)
{
    return platform::RemoveOldest(folder, IsDriveFile, keep);
}
