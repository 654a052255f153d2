/*
 * Turns the settings into the configuration file's text and back. Write puts out a header, the
 * colour mode, a line of units and factors, a line of screen flags, cycle values and dial speeds,
 * then seven paths and a time stamp. Read goes through the same order with one cursor, so a value
 * added or moved in one must be matched in the other. Read stops after six paths, leaving the
 * seventh and the stamp unread.
 */
#include "app/ConfigFile.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "app/ScanCursor.h"
#include "app/Settings.h"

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
        // Only a CR directly before a LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR
        // stays in the value.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

bool ReadBool(ScanCursor& in, bool& out)
{
    int value = 0;
    if (!in.Int(value))
        return false;
    out = value != 0;
    return true;
}

// The number is parsed as a 32-bit float and then widened; a failed read leaves out untouched.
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
    // The longest path that fits has 259 characters plus the terminator; a longer line leaves the
    // member as it was instead of storing a cut path.
    if (line.size() >= kPathChars)
        return;
    std::memcpy(member, line.data(), line.size());
    member[line.size()] = '\0';
}

void ReadLine3(ScanCursor& in, CSettings& s)
{
    // The factor goes through a local that starts at the current value, so a line that breaks off
    // early stores the old factor back. The && chain stops at the first number that fails.
    double speedFactor = s.m_speedFactor;
    const bool read = ReadBool(in, s.m_economy) && ReadBool(in, s.m_performance) && in.Int(s.m_units) &&
                      ReadWidened(in, speedFactor);
    s.m_speedFactor = speedFactor;
    (void)(read && ReadWidened(in, s.m_distFactor) && ReadWidened(in, s.m_ringMetres));
}

void ReadLine4(ScanCursor& in, CSettings& s)
{
    for (int& flag : s.m_upperScreens) {
        if (!in.Int(flag))
            return;
    }
    for (int& flag : s.m_lowerScreens) {
        if (!in.Int(flag))
            return;
    }
    (void)(in.Int(s.m_cycleOn) && in.Int(s.m_cycleSeconds) && ReadWidened(in, s.m_greenEnd) &&
           ReadWidened(in, s.m_yellowStart) && ReadWidened(in, s.m_yellowEnd) &&
           ReadWidened(in, s.m_redStart) && ReadWidened(in, s.m_dialTop));
}

void AppendInt(std::string& out, int value)
{
    out += std::to_string(value);
}

// "%f": six decimals, whatever the process locale says about the decimal point.
void AppendFixed(std::string& out, double value)
{
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so 400 hold them.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error == std::errc())
        out.append(buffer, end);
}

void AppendPathLine(std::string& out, const char* path)
{
    // strnlen stops at the array's size, and an empty path still gives a line, which keeps the
    // later paths in their places.
    out.append(path, strnlen(path, kPathChars));
    out += '\n';
}

}  // namespace

void Read(std::string_view text, CSettings& s)
{
    const std::string normalised = WithoutCarriageReturns(text);
    ScanCursor in(normalised);
    std::string_view header;
    in.Line(header);
    in.Int(s.m_colourMode);
    ReadLine3(in, s);
    ReadLine4(in, s);
    ReadPath(in, s.m_lastColourFile);
    ReadPath(in, s.m_lastSetupFile);
    ReadPath(in, s.m_lastAlarmFile);
    ReadPath(in, s.m_lastWaypointFile);
    ReadPath(in, s.m_lastTrakFile);
    ReadPath(in, s.m_lastRouteFile);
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
    // The hour is not padded and no line end follows the stamp: 7:05:09, then day, month and year.
    std::snprintf(stamp, sizeof stamp, "%d:%02d:%02d %02d/%02d/%04d", savedAt.hour,
                  savedAt.minute, savedAt.second, savedAt.day, savedAt.month, savedAt.year);
    out += stamp;
    return out;
}

}  // namespace ConfigFile
