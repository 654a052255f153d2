// The colours file: both colour sets as fourteen numbers in 16-bit text, the
// night set first.
#pragma once

class CColourSet;

namespace platform {
class Ui;
}

// The box shown when a colours file does not open (caption "Dravona", error icon).
inline constexpr const char* kColoursNotFound = "Colours not found";

// The warning shown when a colours file holds numbers that are no colour.
inline constexpr const char* kColoursOutOfRange =
    "Some colours in the file are out of range; they are shown black.";

// The box shown when a file opens but does not hold all fourteen colours (an
// empty file, another kind of file chosen by mistake).
inline constexpr const char* kNotAColoursFile = "Not a colours file; the colours are unchanged.";

enum class ColoursRead { Loaded, NotFound, NotColours };

// Reads a colours file into the two sets. The sets are unchanged unless the
// file opens and holds both, all fourteen numbers: anything less would turn
// the missing colours black. A number outside 0 to 16777215 is stored as
// black; outOfRange, when given, receives how many were outside.
ColoursRead ReadColours(const char* path, CColourSet& daySet, CColourSet& nightSet, int* outOfRange = nullptr);
// True when ReadColours loaded the file.
bool LoadColours(const char* path, CColourSet& daySet, CColourSet& nightSet, int* outOfRange = nullptr);
// The same, showing "Colours not found" through ui when the file does not
// open, kNotAColoursFile when it does not hold both sets, and a warning when
// some numbers were out of range.
bool LoadColours(const char* path, CColourSet& daySet, CColourSet& nightSet, platform::Ui& ui);
// Writes both sets in the colours file format, atomically.
bool SaveColours(const char* path, const CColourSet& daySet, const CColourSet& nightSet);
