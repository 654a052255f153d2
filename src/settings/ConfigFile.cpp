#include "settings/ConfigFile.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "settings/ScanCursor.h"
#include "settings/Settings.h"

namespace ConfigFile {

namespace {

constexpr const char* kHeader = "Kelmora GPS Dravona Configuration file.";

// The file is written in text mode, so a CR before a line end is part of the
// line end, not of the value.
std::string WithoutCarriageReturns(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

// Where a number read is checked: one out of its range takes the default, so
// nothing later computes with it (a cycle period of a billion seconds
// overflows the tick count, a unit number of 9 names no unit).
class RangeCheck {
public:
    explicit RangeCheck(std::string* problems) : m_problems(problems) {}

    bool Int(ScanCursor& in, int& out, int low, int high, int fallback, const char* what)
    {
        if (!in.Int(out))
            return false;
        if (out < low || out > high) {
            Note(what, std::to_string(out), std::to_string(fallback));
            out = fallback;
        }
        return true;
    }

    bool Speed(ScanCursor& in, double& out, double fallback, const char* what)
    {
        float value = 0.0f;
        if (!in.Float(value))
            return false;
        out = value;
        // The Displays dialog takes up to 801 in any unit; no unit is smaller than m/s.
        if (!(out >= 0.0 && out <= kMaxSpeedMps)) {
            Note(what, std::to_string(value), std::to_string(fallback));
            out = fallback;
        }
        return true;
    }

private:
    static constexpr double kMaxSpeedMps = 801.0;

    void Note(const char* what, const std::string& value, const std::string& fallback)
    {
        if (m_problems == nullptr)
            return;
        *m_problems += std::string("The configuration's ") + what + " " + value + " is out of range; " + fallback +
                       " is used.\n";
    }

    std::string* m_problems;
};

bool ReadBool(ScanCursor& in, bool& out)
{
    int value = 0;
    if (!in.Int(value))
        return false;
    out = value != 0;
    return true;
}

bool ReadWidened(ScanCursor& in, double& out)
{
    float value = 0.0f;
    if (!in.Float(value))
        return false;
    out = value;
    return true;
}

// "%*1c%[^\n]": the one character skipped is the line end before the line.
void ReadPath(ScanCursor& in, char (&member)[kPathChars])
{
    std::string_view line;
    if (!in.Skip(1) || !in.Line(line))
        return;
    if (line.size() >= kPathChars)
        return;
    std::memcpy(member, line.data(), line.size());
    member[line.size()] = '\0';
}

bool ReadLine3(ScanCursor& in, CSettings& s, RangeCheck& check)
{
    double speedFactor = s.m_speedFactor;
    const bool read = ReadBool(in, s.m_economy) && ReadBool(in, s.m_performance) &&
                      check.Int(in, s.m_units, 0, 3, 1, "unit system") && ReadWidened(in, speedFactor);
    s.m_speedFactor = speedFactor;
    return read && ReadWidened(in, s.m_distFactor) && ReadWidened(in, s.m_ringMetres);
}

bool ReadLine4(ScanCursor& in, CSettings& s, RangeCheck& check)
{
    for (int& flag : s.m_upperScreens) {
        if (!in.Int(flag))
            return false;
    }
    for (int& flag : s.m_lowerScreens) {
        if (!in.Int(flag))
            return false;
    }
    return (in.Int(s.m_cycleOn) && check.Int(in, s.m_cycleSeconds, 1, 10000, 30, "cycle seconds") &&
           check.Speed(in, s.m_greenEnd, 13.411117, "green end") &&
           check.Speed(in, s.m_yellowStart, 22.351861, "yellow start") &&
           check.Speed(in, s.m_yellowEnd, 31.292606, "yellow end") &&
           check.Speed(in, s.m_redStart, 44.703722, "red start") &&
           check.Speed(in, s.m_dialTop, 62.585211, "dial top speed"));
}

void AppendInt(std::string& out, int value)
{
    out += std::to_string(value);
}

// "%f": six decimals, whatever the process locale says about the decimal point.
void AppendFixed(std::string& out, double value)
{
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error == std::errc())
        out.append(buffer, end);
}

void AppendPathLine(std::string& out, const char* path)
{
    const std::size_t length = strnlen(path, kPathChars);
    // A line end inside a path would move every later line; such a path is
    // not written (forgotten) rather than shifting the others.
    if (std::memchr(path, '\n', length) != nullptr) {
        out += '\n';
        return;
    }
    out.append(path, length);
    // The reader takes a CR before the line end as part of the line end, so
    // a path that ends in one gets one more to give up.
    if (length > 0 && path[length - 1] == '\r')
        out += '\r';
    out += '\n';
}

}  // namespace

bool Read(std::string_view text, CSettings& s, std::string* problems)
{
    const std::string normalised = WithoutCarriageReturns(text);
    ScanCursor in(normalised);
    RangeCheck check(problems);
    std::string_view header;
    in.Line(header);
    // Each group is read even when one before it stopped, as C's formatted
    // input would go on.
    const bool mode = check.Int(in, s.m_colourMode, 0, 2, 2, "colour mode");
    const bool line3 = ReadLine3(in, s, check);
    const bool line4 = ReadLine4(in, s, check);
    ReadPath(in, s.m_lastColourFile);
    ReadPath(in, s.m_lastSetupFile);
    ReadPath(in, s.m_lastAlarmFile);
    ReadPath(in, s.m_lastWaypointFile);
    ReadPath(in, s.m_lastTrakFile);
    ReadPath(in, s.m_lastRouteFile);
    return mode && line3 && line4;
}

std::string Write(const CSettings& s, const platform::DateTime& savedAt)
{
    std::string out = kHeader;
    out += '\n';
    AppendInt(out, s.m_colourMode);
    out += '\n';

    AppendInt(out, s.m_economy ? 1 : 0);
    out += ' ';
    AppendInt(out, s.m_performance ? 1 : 0);
    out += ' ';
    AppendInt(out, s.m_units);
    for (double factor : {s.m_speedFactor.load(), s.m_distFactor, s.m_ringMetres}) {
        out += ' ';
        AppendFixed(out, factor);
    }
    out += '\n';

    for (int flag : s.m_upperScreens) {
        AppendInt(out, flag);
        out += ' ';
    }
    for (int flag : s.m_lowerScreens) {
        AppendInt(out, flag);
        out += ' ';
    }
    AppendInt(out, s.m_cycleOn);
    out += ' ';
    AppendInt(out, s.m_cycleSeconds);
    for (double speed : {s.m_greenEnd, s.m_yellowStart, s.m_yellowEnd, s.m_redStart, s.m_dialTop}) {
        out += ' ';
        AppendFixed(out, speed);
    }
    out += '\n';

    for (const char* path : {s.m_lastColourFile, s.m_lastSetupFile, s.m_lastAlarmFile,
                             s.m_lastWaypointFile, s.m_lastTrakFile, s.m_lastRouteFile,
                             s.m_configPath})
        AppendPathLine(out, path);

    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d:%02d:%02d %02d/%02d/%04d", savedAt.hour,
                  savedAt.minute, savedAt.second, savedAt.day, savedAt.month, savedAt.year);
    out += stamp;
    return out;
}

}  // namespace ConfigFile
