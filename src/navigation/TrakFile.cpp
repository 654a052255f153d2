// The ".trk" file of a CTrakStore: one point per line, newest first, seven
// fields separated by blanks. Numbers are written and read with to_chars and
// from_chars, not printf and scanf, so that a desktop's decimal comma (the
// windowing toolkit adopts the user's locale) cannot change the file.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "navigation/TrakStore.h"
#include "platform/FileIo.h"

namespace {

// Far beyond 5000 points of any sane line length; only a runaway file is cut.
constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
// A typical line is about 75 characters.
constexpr std::size_t kLineBytes = 96;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// printf's "%<width>.<precision>f", independent of the locale.
void AppendFixed(std::string& out, double value, int precision, int width = 0)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    const std::size_t length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text) : 0;
    if (length < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(text, length);
}

// The date must stay one token, or every later field of the line shifts and
// the rest of the file becomes unreadable. A fix without a date (or with the
// blanks of a short date field) is written with '-' in their place.
void AppendDate(std::string& out, const char* date)
{
    if (date[0] == '\0') {
        out += '-';
        return;
    }
    for (const char* c = date; *c != '\0'; ++c)
        out += IsBlank(*c) ? '-' : *c;
}

// Whitespace-separated tokens of the whole file; CR is whitespace, so CR LF
// and LF lines read alike.
class TokenReader {
public:
    explicit TokenReader(std::string_view text) : m_rest(text) {}

    bool Next(std::string_view& token)
    {
        std::size_t i = 0;
        while (i < m_rest.size() && IsBlank(m_rest[i]))
            ++i;
        std::size_t end = i;
        while (end < m_rest.size() && !IsBlank(m_rest[end]))
            ++end;
        token = m_rest.substr(i, end - i);
        m_rest.remove_prefix(end);
        return !token.empty();
    }

    // The whole token must be the number; "0.83x" is unreadable, not 0.83.
    bool NextNumber(double& out)
    {
        std::string_view token;
        if (!Next(token))
            return false;
        if (token.size() > 1 && token[0] == '+' && token[1] != '-')
            token.remove_prefix(1);
        const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
        return result.ec == std::errc() && result.ptr == token.data() + token.size();
    }

    // An over-long text is cut to fit dest.
    bool NextText(char* dest, std::size_t capacity)
    {
        std::string_view token;
        if (!Next(token))
            return false;
        const std::size_t length = token.size() < capacity ? token.size() : capacity - 1;
        std::memcpy(dest, token.data(), length);
        dest[length] = '\0';
        return true;
    }

private:
    std::string_view m_rest;
};

bool ReadPoint(TokenReader& reader, TrakPoint& point)
{
    return reader.NextNumber(point.time) && reader.NextText(point.date, sizeof point.date)
        && reader.NextNumber(point.lat) && reader.NextNumber(point.lon)
        && reader.NextNumber(point.speed) && reader.NextNumber(point.course)
        && reader.NextNumber(point.altitude);
}

// A file cut at kMaxFileBytes may end inside a number; that token is dropped.
std::string_view WholeTokens(const std::string& bytes)
{
    std::string_view text(bytes);
    if (bytes.size() < kMaxFileBytes)
        return text;
    std::size_t end = text.size();
    while (end > 0 && !IsBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

}  // namespace

bool CTrakStore::Save(const std::string& path)
{
    std::string text;
    int lines = 0;
    {
        std::lock_guard lock(m_mutex);
        text.reserve(kLineBytes * kTrakSlots);
        TrakPoint point;
        for (bool more = FirstLocked(point); more; more = OlderLocked(point, 1)) {
            AppendFixed(text, point.time, 4, 11);
            text += ' ';
            AppendDate(text, point.date);
            for (const double value : {point.lat, point.lon, point.speed, point.course, point.altitude}) {
                text += ' ';
                AppendFixed(text, value, 6);
            }
            text += '\n';
            ++lines;
        }
    }
    return platform::WriteFileAtomically(path, text) && lines > 0;
}

bool CTrakStore::Load(const std::string& path)
{
    const auto bytes = platform::ReadFileBytes(path, kMaxFileBytes);

    std::lock_guard lock(m_mutex);
    ClearPoints();
    m_originLat = kTrakEmpty;
    m_originLon = kTrakEmpty;
    m_visCursor = kTrakSlots;
    if (!bytes)
        return false;

    // The first point of the file is the newest; a point is stored only when
    // all seven fields were read, and the first unreadable one ends the file.
    TokenReader reader(WholeTokens(*bytes));
    for (int slot = kTrakSlots - 1; slot >= 0; --slot) {
        TrakPoint point;
        if (!ReadPoint(reader, point))
            break;
        m_points[slot] = point;
    }
    return true;
}
