#include "gps/LineFramer.h"

#include <algorithm>
#include <cstring>

namespace {

// Index of the first LF in text[from, size), or -1. A line ends at LF, with or
// without the CR before it: some Bluetooth bridges and logging tools drop the CR.
int FindLineEnd(const char* text, int from, int size)
{
    if (from >= size)
        return -1;
    const void* lf = std::memchr(text + from, '\n', static_cast<std::size_t>(size - from));
    return lf == nullptr ? -1 : static_cast<int>(static_cast<const char*>(lf) - text);
}

// Appends what still fits of text to the line being built in dest.
int AppendLine(char* dest, int used, const char* text, int length)
{
    const int take = std::min(length, kLineChars - used);
    if (take <= 0)
        return used;
    std::memcpy(dest + used, text, static_cast<std::size_t>(take));
    return used + take;
}

}  // namespace

void CLineFramer::KeepText(const char* text, int size, int carried, bool overflowed)
{
    if (!overflowed && carried + size <= kCarryBytes) {
        std::memcpy(m_carry + carried, text, static_cast<std::size_t>(size));
        m_carry[carried + size] = '\0';
        return;
    }
    const int fill = std::min(size, kCarryBytes - 1 - carried);
    if (fill > 0)
        std::memcpy(m_carry + carried, text, static_cast<std::size_t>(fill));
    if (size > 0)
        m_carry[kCarryBytes - 1] = text[size - 1];
    m_carry[kCarryBytes] = '\0';
    m_overflowed = true;
}

void CLineFramer::Take(const char* chunk, int length)
{
    m_stage = Stage::Done;
    if (chunk == nullptr || length <= 0)
        return;
    m_chunk = chunk;
    m_size = static_cast<int>(strnlen(chunk, static_cast<std::size_t>(length)));
    m_carried = static_cast<int>(strnlen(m_carry, kCarryBytes));
    m_carryWasOverflowed = m_overflowed && m_carried == kCarryBytes;
    m_overflowed = false;

    // The first line end, counted in the carry-over text followed by the chunk.
    m_firstEnd = FindLineEnd(chunk, 0, m_size);
    if (m_firstEnd < 0) {
        KeepText(chunk, m_size, m_carried, m_carryWasOverflowed);
        return;
    }
    m_stage = Stage::First;
}

bool CLineFramer::NextLine()
{
    if (m_stage == Stage::First) {
        m_stage = Stage::Rest;
        const int at = m_firstEnd;
        const bool crBefore = at > 0 ? m_chunk[at - 1] == '\r' : m_carried > 0 && m_carry[m_carried - 1] == '\r';
        const int lineEnd = m_carried + at - (crBefore ? 1 : 0);
        m_next = at + 1;
        // A line too long for the carry-over buffer goes with its line end.
        // What follows it is kept: dropping the rest of the read as well would
        // make the sentences lost depend on how the bytes happened to be split
        // into reads.
        const bool whole = !m_carryWasOverflowed && lineEnd < kCarryBytes;
        if (whole) {
            int used = AppendLine(m_line, 0, m_carry, std::min(lineEnd, m_carried));
            used = AppendLine(m_line, used, m_chunk, std::max(0, lineEnd - m_carried));
            m_line[used] = '\0';
        }
        m_carry[0] = '\0';
        if (whole)
            return true;
    }
    if (m_stage != Stage::Rest)
        return false;
    const int end = FindLineEnd(m_chunk, m_next, m_size);
    if (end < 0) {
        // A read longer than the carry's room keeps what a line may hold.
        KeepText(m_chunk + m_next, m_size - m_next, 0, false);
        m_stage = Stage::Done;
        return false;
    }
    const int length = end - m_next - (end > m_next && m_chunk[end - 1] == '\r' ? 1 : 0);
    m_line[AppendLine(m_line, 0, m_chunk + m_next, length)] = '\0';
    m_next = end + 1;
    return true;
}
