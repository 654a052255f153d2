// The colours file: both colour sets as fourteen numbers in 16-bit text, the
// night set first.
#pragma once

class CColourSet;

namespace platform {
class Ui;
}

// The box shown when a colours file does not open (caption "Dravona", error icon).
inline constexpr const char* kColoursNotFound = "Colours not found";

// Reads a colours file into the two sets; false (sets unchanged) when it does
// not open. A number the file lacks is stored as black.
bool LoadColours(const char* path, CColourSet& daySet, CColourSet& nightSet);
// The same, showing "Colours not found" through ui when the file does not open.
bool LoadColours(const char* path, CColourSet& daySet, CColourSet& nightSet, platform::Ui& ui);
// Writes both sets in the colours file format, atomically.
bool SaveColours(const char* path, const CColourSet& daySet, const CColourSet& nightSet);
