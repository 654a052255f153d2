// Bytes from the port become lines: a line ends at LF, with or without the CR
// before it, and the part of a line that a read cut off waits for the next
// read. A line too long for the carry-over room is dropped with its line end.
#pragma once

inline constexpr int kReadChunk = 82;
inline constexpr int kCarryBytes = 166;
inline constexpr int kWorkingCopyBytes = 88;
// The working copy keeps its last byte for the terminator. A longer line is
// cut here: its sentence still parses when its "*" lies inside the copy.
inline constexpr int kLineChars = kWorkingCopyBytes - 1;

class CLineFramer {
public:
    using CarryText = char[kCarryBytes + 1];

    // Starts on the bytes of one read, up to its first zero byte.
    void Take(const char* chunk, int length);
    // The read's next whole line, without its line end, in Line(); false once
    // the read holds no more, its unfinished line then carried to the next.
    bool NextLine();
    // The line NextLine gave, cut at kLineChars; the parser may write into it.
    char* Line() { return m_line; }

    // The carry-over text: what came since the last line end.
    const CarryText& Carry() const { return m_carry; }

private:
    // No line end came: the text waits for the next chunk, and whatever the
    // line gains beyond the carry's room is dropped.
    void KeepText(const char* text, int size, int carried, bool overflowed);

    enum class Stage { Done, First, Rest };

    CarryText m_carry = "";
    // Set once more than kCarryBytes characters arrived without a line end.
    // That line can only end beyond the limit, so its LF discards the carry;
    // until then the carry holds its first characters and the newest one,
    // which may be the CR before that LF.
    bool m_overflowed = false;
    char m_line[kWorkingCopyBytes] = "";

    // The read being framed.
    const char* m_chunk = nullptr;
    int m_size = 0;
    int m_carried = 0;  // carry-over text before the read
    bool m_carryWasOverflowed = false;
    int m_firstEnd = 0;  // the read's first LF
    int m_next = 0;  // where the read's next line begins
    Stage m_stage = Stage::Done;
};
