// Reads text the way C's formatted input does, one conversion at a time, over
// a bounded buffer. The stored files are read with scanf formats whose quirks
// matter (a number skips line ends, a failed conversion leaves the cursor on
// the offending character for the next read); this keeps those quirks while
// never reading past the bytes given and never depending on the C locale.
#pragma once

#include <cstddef>
#include <string_view>

class ScanCursor {
public:
    explicit ScanCursor(std::string_view text) : m_text(text) {}

    // "%d": skips white space, then an optionally signed decimal number,
    // saturated to the int range. False (out unchanged) when none is there.
    bool Int(int& out);
    // "%f" into a 32-bit float.
    bool Float(float& out);
    // "%*Nc": skips exactly count characters, white space included; false
    // when fewer remain.
    bool Skip(std::size_t count);
    // "%[^\n]": everything up to the next line end (not included); false when
    // that is nothing.
    bool Line(std::string_view& out);

    bool AtEnd() const { return m_pos >= m_text.size(); }
    std::size_t Position() const { return m_pos; }

private:
    void SkipSpace();

    std::string_view m_text;
    std::size_t m_pos = 0;
};
