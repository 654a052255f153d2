// Names of waypoints and route points: UTF-8 texts limited in characters, kept
// in fixed arrays wide enough for any character, and always one line long so
// that the data files can hold them one per line.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr int kNameChars = 50;
// UTF-8 takes at most four bytes per character.
inline constexpr std::size_t NameBytes(int chars)
{
    return static_cast<std::size_t>(chars) * 4 + 1;
}

// Copies at most maxChars whole characters of source into dest (destBytes
// including the terminator), never splitting a character and never writing
// past dest. Line breaks become blanks. Copying stops at a NUL.
void CopyName(char* dest, std::size_t destBytes, std::string_view source, int maxChars);
