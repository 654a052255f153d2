#include "logbook/DriveLog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <map>

#include "navigation/DriveFolder.h"
#include "platform/FileIo.h"

namespace logbook {

namespace {

// A kept drive may hold a whole day at ten fixes a second.
constexpr std::size_t kMaxDriveBytes = std::size_t{256} << 20;
constexpr std::size_t kMaxIndexBytes = std::size_t{64} << 20;
constexpr const char* kIndexHeader = "dravona-trips 1";
constexpr const char* kTrakExtension = ".trk";

bool EndsWith(const std::string& text, const char* end)
{
    const std::string_view e(end);
    return text.size() > e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

struct Indexed {
    FileStamp stamp;
    bool readable = true;
    DriveSummary summary;
};

void AppendNumber(std::string& out, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
    out += ' ';
}

void AppendNumber(std::string& out, std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
    out += ' ';
}

class Fields {
public:
    explicit Fields(std::string_view text) : m_rest(text) {}

    template <typename T>
    bool Next(T& value)
    {
        while (!m_rest.empty() && m_rest.front() == ' ')
            m_rest.remove_prefix(1);
        const auto result = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), value);
        if (result.ec != std::errc{} || (result.ptr != m_rest.data() + m_rest.size() && *result.ptr != ' '))
            return false;
        m_rest.remove_prefix(static_cast<std::size_t>(result.ptr - m_rest.data()));
        return true;
    }
    bool AtEnd() const { return m_rest.find_first_not_of(' ') == std::string_view::npos; }

private:
    std::string_view m_rest;
};

std::string IndexLine(const std::string& name, const Indexed& entry)
{
    const DriveSummary& s = entry.summary;
    std::string line = name;
    line += '\t';
    AppendNumber(line, static_cast<std::int64_t>(entry.stamp.size));
    AppendNumber(line, entry.stamp.modifiedNs);
    AppendNumber(line, static_cast<std::int64_t>(entry.readable ? 1 : 0));
    for (int count : {s.points, s.leftOut, s.unreadable})
        AppendNumber(line, static_cast<std::int64_t>(count));
    AppendNumber(line, s.startUtc);
    AppendNumber(line, s.endUtc);
    for (double v : {s.startLat, s.startLon, s.endLat, s.endLon, s.distanceMetres, s.movingSeconds, s.maxSpeedMps,
                     s.climbMetres, s.descentMetres})
        AppendNumber(line, v);
    line.back() = '\n';
    return line;
}

// A line that does not read whole is passed over: its drive is read again.
bool ReadIndexLine(std::string_view line, std::string& name, Indexed& entry)
{
    const std::size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos)
        return false;
    name.assign(line.substr(0, tab));
    Fields f(line.substr(tab + 1));
    DriveSummary& s = entry.summary;
    std::int64_t size = 0, readable = 0;
    const bool ok = f.Next(size) && f.Next(entry.stamp.modifiedNs) && f.Next(readable) && f.Next(s.points) &&
                    f.Next(s.leftOut) && f.Next(s.unreadable) && f.Next(s.startUtc) && f.Next(s.endUtc) &&
                    f.Next(s.startLat) && f.Next(s.startLon) && f.Next(s.endLat) && f.Next(s.endLon) &&
                    f.Next(s.distanceMetres) && f.Next(s.movingSeconds) && f.Next(s.maxSpeedMps) &&
                    f.Next(s.climbMetres) && f.Next(s.descentMetres) && f.AtEnd();
    if (!ok || size < 0 || s.points < 0 || s.leftOut < 0 || s.unreadable < 0)
        return false;
    entry.stamp.size = static_cast<std::uint64_t>(size);
    entry.readable = readable != 0;
    return true;
}

std::map<std::string, Indexed> ReadIndex(const std::string& path)
{
    std::map<std::string, Indexed> index;
    const auto bytes = platform::ReadFileBytes(path, kMaxIndexBytes);
    if (!bytes)
        return index;
    std::string_view text(*bytes);
    const std::size_t headerEnd = text.find('\n');
    if (text.substr(0, headerEnd) != kIndexHeader)
        return index;  // another version's index: worked out again
    text.remove_prefix(headerEnd + 1);
    std::string name;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            break;  // a cut last line
        Indexed entry;
        if (ReadIndexLine(text.substr(0, end), name, entry))
            index[name] = entry;
        text.remove_prefix(end + 1);
    }
    return index;
}

bool StampOf(const std::string& path, FileStamp& stamp)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::vector<std::string> DriveFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Hidden names are temporaries of a write under way.
        if (name.empty() || name[0] == '.')
            continue;
        if (EndsWith(name, kTrakExtension) || EndsWith(name, kJournalExtension))
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

}  // namespace

std::string DriveEntry::Problem() const
{
    if (!readable)
        return "the file could not be read";
    std::string problem;
    if (summary.unreadable > 0)
        problem = std::to_string(summary.unreadable) + (summary.unreadable == 1 ? " line" : " lines") +
                  " not a point";
    if (summary.leftOut > 0) {
        if (!problem.empty())
            problem += "; ";
        problem += std::to_string(summary.leftOut) + (summary.leftOut == 1 ? " point" : " points") +
                   " out of range or out of time order";
    }
    if (summary.Empty() && problem.empty())
        problem = "no points";
    return problem;
}

DriveEntry ReadDrive(const std::string& path)
{
    DriveEntry entry;
    entry.name = path.substr(path.find_last_of('/') + 1);
    entry.underWay = EndsWith(path, kJournalExtension);
    const auto bytes = platform::ReadFileBytes(path, kMaxDriveBytes);
    if (!bytes) {
        entry.readable = false;
        return entry;
    }
    if (entry.underWay) {
        const JournalContents journal = ReadJournalText(*bytes);
        entry.summary = SummarisePoints(journal.points);
        entry.summary.unreadable = journal.dropped;
    } else {
        entry.summary = SummariseTrakText(*bytes);
    }
    return entry;
}

DriveListing ListDrives(const std::string& folder, const std::string& indexPath)
{
    DriveListing listing;
    std::map<std::string, Indexed> index;
    if (!indexPath.empty())
        index = ReadIndex(indexPath);
    std::map<std::string, Indexed> kept;
    bool changed = false;
    for (const std::string& name : DriveFileNames(folder)) {
        const std::string path = folder + "/" + name;
        FileStamp stamp;
        if (!StampOf(path, stamp))
            continue;  // not a regular file, or gone meanwhile
        DriveEntry entry;
        entry.name = name;
        entry.underWay = EndsWith(name, kJournalExtension);
        const auto found = index.find(name);
        if (found != index.end() && found->second.stamp == stamp) {
            entry.readable = found->second.readable;
            entry.summary = found->second.summary;
            kept[name] = found->second;
        } else {
            entry = ReadDrive(path);
            ++listing.summariesWorkedOut;
            // Stamped as before the read: a file that grew meanwhile is
            // read again next time.
            kept[name] = Indexed{stamp, entry.readable, entry.summary};
            changed = true;
        }
        listing.drives.push_back(std::move(entry));
    }
    changed = changed || kept.size() != index.size();
    if (!indexPath.empty() && changed) {
        std::string text = std::string(kIndexHeader) + "\n";
        for (const auto& [name, entry] : kept) {
            if (name.find_first_of("\t\n\r") == std::string::npos)  // would break its line
                text += IndexLine(name, entry);
        }
        listing.indexWritten = platform::WriteFileAtomically(indexPath, text);
    }
    std::sort(listing.drives.begin(), listing.drives.end(), [](const DriveEntry& a, const DriveEntry& b) {
        if (a.summary.Empty() != b.summary.Empty())
            return !a.summary.Empty();
        if (a.summary.startUtc != b.summary.startUtc)
            return a.summary.startUtc > b.summary.startUtc;
        return a.name > b.name;
    });
    return listing;
}

}  // namespace logbook
