// The numbers of a text such as "12:30:05" or "15/06/26". Every redraw reads
// the receiver's date and time texts several times over; the C library's
// scanner is a large piece of code to bring into the cache for that.
#pragma once

// Reads up to `count` integers separated by `separator` as the C library's
// "%d<sep>%d..." reads them ("%2d<sep>..." with maxChars 2): white space
// before each number is skipped, a sign is taken, and the number ends at the
// first character that is not a digit or after maxChars characters (0: no
// limit). Stops at the first field that does not read and returns how many
// did; the values before it are set, the ones after it are left alone.
// Digits past the ninth are read but not added, so a number far out of any
// range stays far out of range instead of overflowing.
int ReadIntFields(const char* text, char separator, int* values, int count, int maxChars = 0);

// The same for three numbers, each read into a variable of its own.
inline int ReadThreeFields(const char* text, char separator, int& a, int& b, int& c, int maxChars = 0)
{
    int values[3] = {a, b, c};
    const int read = ReadIntFields(text, separator, values, 3, maxChars);
    a = values[0];
    b = values[1];
    c = values[2];
    return read;
}
