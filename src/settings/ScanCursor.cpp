/*
 * Int and Float parse ahead from m_pos and move it past a number only on success, so after a
 * failure the next read starts at the same character. White space skipped before the number stays
 * skipped either way.
 */
#include "settings/ScanCursor.h"

#include <charconv>
#include <climits>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

void ScanCursor::SkipSpace()
{
    while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
        ++m_pos;
}

bool ScanCursor::Int(int& out)
{
    SkipSpace();
    std::size_t pos = m_pos;
    bool negative = false;
    if (pos < m_text.size() && (m_text[pos] == '+' || m_text[pos] == '-')) {
        negative = m_text[pos] == '-';
        ++pos;
    }
    if (pos >= m_text.size() || !IsDigit(m_text[pos]))
        return false;
    long long value = 0;
    for (; pos < m_text.size() && IsDigit(m_text[pos]); ++pos) {
        // Growth stops once the value is past the int range, so the sum cannot overflow, while the
        // loop still consumes the remaining digits. For 99999999999 the value stays at 9999999999
        // after ten digits and is then cut to 2147483647.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (m_text[pos] - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    out = static_cast<int>(value);
    m_pos = pos;
    return true;
}

bool ScanCursor::Float(float& out)
{
    SkipSpace();
    std::size_t pos = m_pos;
    // from_chars takes a minus sign but not a plus sign, which scanf allows.
    if (pos < m_text.size() && m_text[pos] == '+') {
        ++pos;
        // Without this test from_chars would accept "+-5" as -5.
        if (pos < m_text.size() && m_text[pos] == '-')
            return false;
    }
    const char* begin = m_text.data() + pos;
    const char* end = m_text.data() + m_text.size();
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error != std::errc())
        return false;
    out = value;
    m_pos = static_cast<std::size_t>(stop - m_text.data());
    return true;
}

bool ScanCursor::Skip(std::size_t count)
{
    // m_pos never passes the end of the text, so this subtraction cannot wrap.
    if (m_text.size() - m_pos < count) {
        m_pos = m_text.size();
        return false;
    }
    m_pos += count;
    return true;
}

bool ScanCursor::Line(std::string_view& out)
{
    std::size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos)
        end = m_text.size();
    // An empty line leaves the cursor on its line end, which a following Skip(1) steps over.
    if (end == m_pos)
        return false;
    out = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    return true;
}
