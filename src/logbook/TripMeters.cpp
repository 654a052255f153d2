/*
 * Keeps three running totals of distance and moving time in a small text file, fed from the drives
 * a folder listing shows. Load parses the file into a scratch object and takes it over only when
 * the whole text passes, and Text writes the same layout back. CountEnded adds a finished drive to
 * all three totals and remembers its stem in m_counted, the set that keeps it from being added
 * twice. Read adds the drive under way to a copy, so the stored totals hold counted drives alone.
 * Changes live in memory until Save is called.
 */
#include "logbook/TripMeters.h"

#include <cstdio>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "navigation/DriveKeeping.h"
#include "platform/FileIo.h"

namespace logbook {

namespace {

constexpr const char* kHeader = "dravona-meters 1";
constexpr const char* kNames[3] = {"odometer", "A", "B"};
constexpr std::size_t kMaxMetersBytes = std::size_t{4} << 20;
// Nobody drives further than this; a larger figure is a damaged file.
constexpr double kLongestMetres = 1.0e11;

// Takes one number, with the blanks before it, off the front of rest, so that calls in a row walk
// along a line. The range test is written as a negation so that a NaN, which fails every
// comparison, is refused too.
bool ReadNumber(std::string_view& rest, double& value)
{
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (r.ec != std::errc{} || !(value >= 0.0 && value <= kLongestMetres))
        return false;
    rest.remove_prefix(static_cast<std::size_t>(r.ptr - rest.data()));
    return true;
}

bool ReadWhole(std::string_view& rest, std::int64_t& value)
{
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (r.ec != std::errc{} || value < 0)
        return false;
    rest.remove_prefix(static_cast<std::size_t>(r.ptr - rest.data()));
    return true;
}

bool ReadWord(std::string_view& rest, std::string& word)
{
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    // Without a further blank find gives npos, which min turns into the rest of the line. As
    // leading blanks are already gone, end is 0 only when nothing is left.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (end == 0)
        return false;
    word.assign(rest.substr(0, end));
    rest.remove_prefix(end);
    return true;
}

// Writes the shortest digits that read back as the very same double, so saving and loading again
// and again does not shift a total. Such digits fit well within 32 characters.
void Append(std::string& out, double value)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out += ' ';
    out.append(buffer, r.ptr);
}

const DriveEntry* UnderWay(const DriveListing& listing)
{
    for (const DriveEntry& d : listing.drives) {
        if (d.underWay)
            return &d;
    }
    return nullptr;
}

}  // namespace

// The size test is strict, so a name that is nothing but an extension stays whole instead of
// becoming an empty stem.
std::string DriveStem(const std::string& name)
{
    for (const char* ext : {".trk", ".journal"}) {
        const std::string_view e(ext);
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
            return name.substr(0, name.size() - e.size());
    }
    return name;
}

CTripMeters::Totals& CTripMeters::Of(Meter meter)
{
    return m_meters[static_cast<int>(meter)];
}

const CTripMeters::Totals& CTripMeters::Of(Meter meter) const
{
    return m_meters[static_cast<int>(meter)];
}

// Starts by zeroing the meters, so whatever the outcome nothing of an earlier load remains.
bool CTripMeters::Load(const std::string& path, std::string& problem)
{
    *this = CTripMeters{};
    platform::ReadFailure why = platform::ReadFailure::None;
    const auto bytes = platform::ReadFileBytes(path, kMaxMetersBytes, &why);
    if (!bytes) {
        if (why == platform::ReadFailure::Missing)
            return true;
        problem = path + " could not be read";
        return false;
    }
    std::string_view text(*bytes);
    CTripMeters read;
    bool whole = text.substr(0, text.find('\n')) == kHeader;
    int meters = 0;
    // With no line end in the text, npos + 1 wraps to 0 and nothing is removed; the loop below
    // then meets a header without its newline and refuses the file as cut.
    text.remove_prefix(std::min(text.size(), text.find('\n') + 1));
    while (whole && !text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            whole = false;  // a cut last line
            break;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        std::string word;
        if (!ReadWord(line, word)) {
            whole = false;
            break;
        }
        // A failed line clears whole, which ends the loop; the name put in the set goes no further
        // than the scratch object.
        if (word == "counted") {
            std::string name;
            whole = ReadWord(line, name) && line.empty();
            read.m_counted.insert(name);
            continue;
        }
        const auto named = std::find(std::begin(kNames), std::end(kNames), word);
        if (named == std::end(kNames)) {
            whole = false;
            break;
        }
        Totals& t = read.m_meters[named - std::begin(kNames)];
        // The fields stand in the order Text writes them, for example "A 1500 120 1700000000 - 0
        // 0", and the chain stops at the first that fails. Anything left on the line, even a
        // blank, makes it damaged.
        whole = ReadNumber(line, t.metres) && ReadNumber(line, t.movingSeconds) && ReadWhole(line, t.resetUtc) &&
                ReadWord(line, t.resetDrive) && ReadNumber(line, t.resetMetres) && ReadNumber(line, t.resetMoving) &&
                line.empty();
        // Blanks separate the words, so an empty drive name could not be read back; "-" stands for
        // it in the file.
        if (t.resetDrive == "-")
            t.resetDrive.clear();
        ++meters;
    }
    // The count catches a file cut exactly at a line end before its third meter, where each line
    // by itself reads well.
    if (!whole || meters != 3) {
        problem = path + " is damaged; the trip meters start again from zero";
        return false;
    }
    *this = read;
    return true;
}

std::string CTripMeters::Text() const
{
    std::string out = std::string(kHeader) + "\n";
    for (int i = 0; i < 3; ++i) {
        const Totals& t = m_meters[i];
        out += kNames[i];
        Append(out, t.metres);
        Append(out, t.movingSeconds);
        out += ' ' + std::to_string(t.resetUtc) + ' ' + (t.resetDrive.empty() ? "-" : t.resetDrive);
        Append(out, t.resetMetres);
        Append(out, t.resetMoving);
        out += '\n';
    }
    for (const std::string& name : m_counted)
        out += "counted " + name + "\n";
    return out;
}

bool CTripMeters::Save(const std::string& path) const
{
    return platform::WriteFileAtomically(path, Text());
}

// Adds a drive to one meter, less the part driven before that meter's reset. Reset at 12000 m into
// a drive that ends at 30000 m, the meter gains 18000 m. Should the later figure be below the one
// noted at the reset, nothing is added rather than the total lowered.
void CTripMeters::Add(Totals& totals, const std::string& stem, const DriveSummary& drive)
{
    double metres = drive.distanceMetres;
    double moving = drive.movingSeconds;
    if (stem == totals.resetDrive) {
        metres = std::max(0.0, metres - totals.resetMetres);
        moving = std::max(0.0, moving - totals.resetMoving);
    }
    totals.metres += metres;
    totals.movingSeconds += moving;
}

bool CTripMeters::CountEnded(const DriveListing& listing, bool journalsEnded)
{
    bool changed = false;
    std::set<std::string> present;
    for (const DriveEntry& d : listing.drives) {
        const std::string stem = DriveStem(d.name);
        // Names with blanks or line ends cannot be kept in the file.
        if (stem.find_first_of(" \t\r\n") != std::string::npos)
            continue;
        // Noted before the tests below, because a counted stem must stay remembered as long as its
        // drive is listed, under way or not. Otherwise the loop at the end would forget it and a
        // later call would add the drive again.
        present.insert(stem);
        if ((d.underWay && !journalsEnded) || m_counted.count(stem) != 0)
            continue;
        for (Totals& t : m_meters)
            Add(t, stem, d.summary);
        m_counted.insert(stem);
        changed = true;
    }
    // Forgetting a stem leaves the totals alone; it only keeps the set from growing with drives
    // that are gone. erase returns the next iterator, so the loop steps on by itself only when it
    // keeps a name.
    for (auto it = m_counted.begin(); it != m_counted.end();) {
        if (present.count(*it) == 0) {
            it = m_counted.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    return changed;
}

MeterReading CTripMeters::Read(Meter meter, const DriveListing& listing) const
{
    // A copy, so that reading the meters any number of times adds nothing to the stored totals. A
    // drive flagged under way whose stem is already counted is in them and is not added again.
    Totals t = Of(meter);
    if (const DriveEntry* now = UnderWay(listing); now != nullptr && m_counted.count(DriveStem(now->name)) == 0)
        Add(t, DriveStem(now->name), now->summary);
    return {t.metres, t.movingSeconds, t.resetUtc};
}

// The odometer is never reset. For A and B the figures of the drive under way become a baseline
// that Add takes off later, both in Read and when the drive is finally counted. A drive already
// counted needs no baseline, as it will not be added again while its stem is remembered.
void CTripMeters::Reset(Meter meter, const DriveListing& listing, std::int64_t nowUtc)
{
    if (meter == Meter::Odometer)
        return;
    Totals& t = Of(meter);
    t = Totals{};
    t.resetUtc = nowUtc;
    if (const DriveEntry* now = UnderWay(listing); now != nullptr && m_counted.count(DriveStem(now->name)) == 0) {
        t.resetDrive = DriveStem(now->name);
        t.resetMetres = now->summary.distanceMetres;
        t.resetMoving = now->summary.movingSeconds;
    }
}

std::string MetersPathOf(const std::string& installDir)
{
    return installDir + "/Data/Trips.meters";
}

std::string TripIndexPathOf(const std::string& installDir)
{
    return installDir + "/Data/Trips.index";
}

// The file is moved aside before Save writes a new one to the same path. After a failed load no
// stem is remembered, so the new totals begin with the drives still in the folder, and they are
// saved even when there are none.
bool CountDrivesAtStart(const std::string& installDir, std::string& problem)
{
    const std::string path = MetersPathOf(installDir);
    CTripMeters meters;
    const bool loaded = meters.Load(path, problem);
    if (!loaded) {
        const std::string aside = path + ".damaged";
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            problem += " (the damaged file is kept as " + aside + ")";
    }
    const DriveListing listing = ListDrives(DriveFolderOf(installDir), TripIndexPathOf(installDir));
    if (meters.CountEnded(listing, true) || !loaded)
        meters.Save(path);
    return loaded;
}

}  // namespace logbook
