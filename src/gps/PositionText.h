// Reading the GPS store's position texts back into numbers.
//
// The texts have fixed shapes: latitude "DD MM.MMMMH" (11 characters), longitude
// "DDD MM.MMMMH" (12). They are read by position, never with a float scan of the
// whole text: a C library's %f would take the "E" of "151 12.6000E" for an
// exponent and lose the hemisphere.
#pragma once

struct PositionText {
    int degrees = 0;
    float minutes = 0.0f;  // read as a 32-bit float, as the stored files expect
    char hemisphere = ' ';  // 'N', 'S', 'E', 'W', or whatever stood there

    // degrees + minutes / 60, negated for "S" and "W".
    double SignedDegrees() const;
};

// False when the degrees or the minutes hold no number (blank texts of a fix
// that never came); out is then unchanged.
bool ParseLatText(const char* text, PositionText& out);
bool ParseLonText(const char* text, PositionText& out);
