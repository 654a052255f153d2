#include "gps/PositionText.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a whole number from exactly width characters; blanks may surround it.
bool ReadWhole(const char* text, int width, int& out)
{
    int i = 0;
    while (i < width && text[i] == ' ')
        ++i;
    if (i == width || !IsDigit(text[i]))
        return false;
    int value = 0;
    while (i < width && IsDigit(text[i]))
        value = value * 10 + (text[i++] - '0');
    while (i < width && text[i] == ' ')
        ++i;
    if (i != width)
        return false;
    out = value;
    return true;
}

// Reads digits with an optional point from exactly width characters; trailing
// blanks (a short field) are allowed, nothing else is.
bool ReadMinutes(const char* text, int width, float& out)
{
    char copy[16];
    int n = 0;
    int i = 0;
    while (i < width && text[i] == ' ')
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < width && (IsDigit(text[i]) || (text[i] == '.' && !point)); ++i) {
        digits = digits || IsDigit(text[i]);
        point = point || text[i] == '.';
        copy[n++] = text[i];
    }
    while (i < width && text[i] == ' ')
        ++i;
    if (!digits || i != width)
        return false;
    copy[n] = '\0';
    out = std::strtof(copy, nullptr);
    return true;
}

bool ParseShape(const char* text, int degreeWidth, PositionText& out)
{
    // Degrees, one separator, seven minute characters, the hemisphere letter.
    const int length = degreeWidth + 1 + 7 + 1;
    if (text == nullptr || static_cast<int>(strnlen(text, length)) < length)
        return false;
    PositionText read;
    if (!ReadWhole(text, degreeWidth, read.degrees))
        return false;
    if (!ReadMinutes(text + degreeWidth + 1, 7, read.minutes))
        return false;
    read.hemisphere = text[degreeWidth + 8];
    out = read;
    return true;
}

}  // namespace

double PositionText::SignedDegrees() const
{
    const double angle = degrees + minutes / 60.0;
    return (hemisphere == 'S' || hemisphere == 'W') ? -angle : angle;
}

bool ParseLatText(const char* text, PositionText& out)
{
    return ParseShape(text, 2, out);
}

bool ParseLonText(const char* text, PositionText& out)
{
    return ParseShape(text, 3, out);
}
