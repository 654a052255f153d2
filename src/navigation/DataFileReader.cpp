#include "navigation/DataFileReader.h"

#include <charconv>
#include <cmath>

#include "platform/FileIo.h"

namespace {

// A full waypoint or route file is a few tens of kilobytes; this leaves room
// for long hand-written lines and still bounds what a stray file can cost.
constexpr std::size_t kMaxFileBytes = 1 << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

CDataFileReader::CDataFileReader(std::string_view text, bool cut) : m_text(text), m_cut(cut)
{
    // An editor may have put a byte-order mark in front of the first number.
    if (m_text.starts_with("\xEF\xBB\xBF"))
        m_pos = 3;
}

std::optional<std::string> CDataFileReader::ReadFile(const std::string& path, bool& cut)
{
    std::optional<std::string> text = platform::ReadFileBytes(path, kMaxFileBytes + 1);
    cut = text && text->size() > kMaxFileBytes;
    if (cut)
        text->resize(kMaxFileBytes);
    return text;
}

void CDataFileReader::SkipSpace(bool lineEnds)
{
    while (m_pos < m_text.size() && (IsBlank(m_text[m_pos]) || (lineEnds && m_text[m_pos] == '\n')))
        ++m_pos;
}

CDataFileReader::Result CDataFileReader::ReadNumber(double& out)
{
    SkipSpace(true);
    if (m_pos >= m_text.size())
        return AtCut() ? Result::Bad : Result::End;
    std::size_t end = m_pos;
    while (end < m_text.size() && !IsBlank(m_text[end]) && m_text[end] != '\n')
        ++end;
    if (end == m_text.size() && m_cut)
        return Result::Bad;
    std::string_view token = m_text.substr(m_pos, end - m_pos);
    // A scanf-style number may carry a plus sign; from_chars takes none.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || stop != token.data() + token.size() || !std::isfinite(value))
        return Result::Bad;
    m_pos = end;
    out = value;
    return Result::Read;
}

bool CDataFileReader::EndOfLine()
{
    SkipSpace(false);
    if (m_pos >= m_text.size())
        return !m_cut;
    if (m_text[m_pos] != '\n')
        return false;
    ++m_pos;
    return true;
}

bool CDataFileReader::ReadLine(std::string_view& out)
{
    if (m_pos >= m_text.size())
        return false;
    std::size_t end = m_text.find('\n', m_pos);
    const bool complete = end != std::string_view::npos;
    if (!complete) {
        if (m_cut)
            return false;
        end = m_text.size();
    }
    out = m_text.substr(m_pos, end - m_pos);
    while (!out.empty() && out.back() == '\r')
        out.remove_suffix(1);
    m_pos = complete ? end + 1 : end;
    return true;
}
