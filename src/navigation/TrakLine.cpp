/*
 * Turns track points into lines of seven blank-separated tokens and back. AppendTrakLine and
 * ReadTrakPoint handle the fields in the same order, so a change to one needs the same change in
 * the other. The reader only views the remaining text and drops from its front what it has
 * consumed, so the text must outlive it.
 */
#include "navigation/TrakLine.h"

#include <charconv>
#include <cstring>

bool IsTrakBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void AppendFixed(std::string& out, double value, int precision, int width)
{
    // The largest double has 309 digits before the point, so 400 characters also leave room for a
    // sign and the 4 or 6 decimals used here.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    const std::size_t length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text) : 0;
    // 1234.5 at precision 4 becomes the 9 characters 1234.5000, so width 11 puts two blanks in
    // front.
    if (length < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(text, length);
}

namespace {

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
        out += IsTrakBlank(*c) ? '-' : *c;
}

}  // namespace

void AppendTrakLine(std::string& out, const TrakPoint& point)
{
    AppendFixed(out, point.time, 4, 11);
    out += ' ';
    AppendDate(out, point.date);
    for (const double value : {point.lat, point.lon, point.speed, point.course, point.altitude}) {
        out += ' ';
        AppendFixed(out, value, 6);
    }
    out += '\n';
}

bool TrakTokenReader::Next(std::string_view& token)
{
    std::size_t i = 0;
    while (i < m_rest.size() && IsTrakBlank(m_rest[i]))
        ++i;
    std::size_t end = i;
    while (end < m_rest.size() && !IsTrakBlank(m_rest[end]))
        ++end;
    token = m_rest.substr(i, end - i);
    m_rest.remove_prefix(end);
    return !token.empty();
}

bool TrakTokenReader::NextNumber(double& out)
{
    std::string_view token;
    if (!Next(token))
        return false;
    // from_chars accepts a minus but no plus, so one leading plus is removed. In +-5 it stays, so
    // that the token fails instead of reading as -5.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-')
        token.remove_prefix(1);
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

bool TrakTokenReader::NextText(char* dest, std::size_t capacity)
{
    std::string_view token;
    if (!Next(token))
        return false;
    // One byte is kept for the terminator: with capacity 9, a token of 9 or more characters is cut
    // to 8.
    const std::size_t length = token.size() < capacity ? token.size() : capacity - 1;
    std::memcpy(dest, token.data(), length);
    dest[length] = '\0';
    return true;
}

bool TrakTokenReader::AtEnd() const
{
    for (const char c : m_rest)
        if (!IsTrakBlank(c))
            return false;
    return true;
}

bool ReadTrakPoint(TrakTokenReader& reader, TrakPoint& point)
{
    // Reading stops at the first bad field with the earlier ones already overwritten, so the point
    // is usable only after true.
    return reader.NextNumber(point.time) && reader.NextText(point.date, sizeof point.date)
        && reader.NextNumber(point.lat) && reader.NextNumber(point.lon)
        && reader.NextNumber(point.speed) && reader.NextNumber(point.course)
        && reader.NextNumber(point.altitude);
}

void ReadTrakPoints(std::string_view text, std::vector<TrakPoint>& out)
{
    TrakTokenReader reader(text);
    TrakPoint point;
    while (ReadTrakPoint(reader, point))
        out.push_back(point);
}
