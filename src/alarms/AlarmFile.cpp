#include "alarms/AlarmFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "alarms/AlarmList.h"
#include "platform/FileIo.h"

namespace {

// Twenty records are a few kilobytes; anything past this cannot add an alarm.
constexpr std::size_t kMaxFileBytes = 1 << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Hands out the lines of a text one by one, LF or CR LF, without the line end.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    bool Next(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool IsBlankLine(std::string_view line)
{
    for (const char c : line) {
        if (!IsBlank(c))
            return false;
    }
    return true;
}

// Reads the figures line as "%d%02d:%02d%f%f%f%f" reads it, the reals in
// single precision, but always with the C notation.
class FiguresScanner {
public:
    explicit FiguresScanner(std::string_view line) : m_line(line) {}

    bool Integer(int& out, std::size_t maxDigits)
    {
        SkipBlanks();
        const std::size_t start = m_pos;
        if (m_pos < m_line.size() && (m_line[m_pos] == '-' || m_line[m_pos] == '+'))
            ++m_pos;
        const std::size_t digitsStart = m_pos;
        while (m_pos < m_line.size() && IsDigit(m_line[m_pos]) && m_pos - digitsStart < maxDigits)
            ++m_pos;
        if (m_pos == digitsStart)
            return false;
        const char* first = m_line.data() + start + (m_line[start] == '+' ? 1 : 0);
        return std::from_chars(first, m_line.data() + m_pos, out).ec == std::errc{};
    }

    bool Colon()
    {
        if (m_pos >= m_line.size() || m_line[m_pos] != ':')
            return false;
        ++m_pos;
        return true;
    }

    bool Real(double& out)
    {
        SkipBlanks();
        std::size_t end = m_pos;
        while (end < m_line.size() && !IsBlank(m_line[end]))
            ++end;
        const char* first = m_line.data() + m_pos;
        const char* last = m_line.data() + end;
        if (first != last && *first == '+')
            ++first;
        float value = 0.0f;
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc{} || result.ptr != last || !std::isfinite(value))
            return false;
        m_pos = end;
        out = value;
        return true;
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_line.size() && IsBlank(m_line[m_pos]))
            ++m_pos;
    }

    std::string_view m_line;
    std::size_t m_pos = 0;
};

bool ReadFigures(std::string_view line, AlarmEntry& entry)
{
    FiguresScanner scan(line);
    int type = 0;
    int hour = 0;
    int minute = 0;
    AlarmEntry read;
    if (!scan.Integer(type, 10) || !scan.Integer(hour, 2) || !scan.Colon()
        || !scan.Integer(minute, 2) || !scan.Real(read.latitude) || !scan.Real(read.longitude)
        || !scan.Real(read.radius) || !scan.Real(read.value))
        return false;
    // Another kind of record means another kind of file.
    if (type != kAlarmTime && type != kAlarmProximity && type != kAlarmSpeed)
        return false;
    // Only 00:00 to 99:59 fits the time text whole; anything else would come
    // back cut, and different, after the next save.
    if (hour < 0 || hour > 99 || minute < 0 || minute > 59)
        return false;
    read.type = type;
    std::snprintf(read.timeText, sizeof read.timeText, "%02d:%02d", hour, minute);
    entry = read;
    return true;
}

// The path line as written, without leading blanks; a blank line is an empty
// path, never the next record. Long paths are cut on a character boundary.
void ReadPath(std::string_view line, char (&path)[kSoundFileChars])
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    std::size_t length = std::min(line.size(), sizeof path - 1);
    if (length < line.size()) {
        while (length > 0 && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(path, line.data(), length);
    path[length] = '\0';
}

void AppendReal(std::string& out, double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, 6);
    out.append(buffer, result.ec == std::errc{} ? result.ptr : buffer);
}

void AppendRecord(std::string& out, const AlarmEntry& entry)
{
    char head[32];
    std::snprintf(head, sizeof head, "%d %5s", entry.type, entry.timeText);
    out += head;
    for (const double real : {entry.latitude, entry.longitude, entry.radius, entry.value}) {
        out += ' ';
        AppendReal(out, real);
    }
    out += '\n';
    // A line end inside the path would turn its tail into the next record;
    // such a path is not written.
    const std::size_t length = std::strlen(entry.soundFile);
    if (std::memchr(entry.soundFile, '\n', length) == nullptr) {
        out += entry.soundFile;
        // The reader takes one CR before the line end as part of the line end.
        if (length > 0 && entry.soundFile[length - 1] == '\r')
            out += '\r';
    }
    out += '\n';
}


// The records of a file's text, at most kMaxAlarms; content tells whether
// the text held anything but blank lines.
int ParseRecords(std::string_view text, AlarmEntry (&read)[kMaxAlarms], bool& content)
{
    int count = 0;
    content = false;
    LineReader lines(text);
    std::string_view line;
    while (count < kMaxAlarms && lines.Next(line)) {
        if (IsBlankLine(line))
            continue;
        content = true;
        if (!ReadFigures(line, read[count]))
            break;
        if (lines.Next(line))
            ReadPath(line, read[count].soundFile);
        ++count;
    }
    return count;
}

}  // namespace

int LoadAlarmFile(const std::string& path, CAlarmList& list, AlarmLoadMode mode)
{
    const auto bytes = platform::ReadFileBytes(path, kMaxFileBytes);
    if (!bytes)
        return -1;
    AlarmEntry read[kMaxAlarms];
    bool content = false;
    const int count = ParseRecords(*bytes, read, content);
    if (count == 0 && content)
        return -1;
    if (mode == AlarmLoadMode::ReplaceAll)
        list.RemoveAll();
    int taken = 0;
    for (int i = 0; i < count; ++i) {
        if (list.Add(read[i]) >= 0)
            ++taken;
    }
    return taken;
}

bool SaveAlarmFile(const std::string& path, CAlarmList& list)
{
    std::string text;
    AlarmEntry entries[kMaxAlarms];
    int written = 0;
    AlarmEntry entry;
    for (bool more = list.First(entry); more && written < kMaxAlarms; more = list.Next(entry)) {
        AppendRecord(text, entry);
        entries[written++] = entry;
    }
    // A file that would not load back as this list (a path whose line break
    // starts a record of its own, a path the reader would trim, a number that
    // does not read) is refused rather than reported saved: loading it would
    // lose alarms. The reals are read in single precision by design, so the
    // record count, kinds, times and paths are what must come back.
    AlarmEntry back[kMaxAlarms];
    bool content = false;
    if (ParseRecords(text, back, content) != written)
        return false;
    for (int i = 0; i < written; ++i) {
        const AlarmEntry& b = back[i];
        const AlarmEntry& e = entries[i];
        if (b.type != e.type || std::strcmp(b.timeText, e.timeText) != 0 || std::strcmp(b.soundFile, e.soundFile) != 0)
            return false;
    }
    return platform::WriteFileAtomically(path, text);
}
