#include "gps/FieldScan.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

// The quick readers below accept only input on which their result provably
// equals scanf's; everything else (blanks, "+", "0x", range errors, trailing
// text after a float) is handed to sscanf itself, so the odd cases keep the C
// library's exact behaviour.

bool ScanInt(const char* text, std::int32_t& out)
{
    const char* end = text + std::strlen(text);
    std::int32_t value = 0;
    // Trailing text is fine: scanf's %d also stops at the first non-digit.
    if (std::from_chars(text, end, value).ec == std::errc()) {
        out = value;
        return true;
    }
    // An empty field (a satellite without a signal) or one that starts with
    // neither a blank, a sign nor a digit is no number to scanf either, and
    // is met at every epoch: no need to start the scanner for it.
    const char first = *text;
    if (first != ' ' && (first < '\t' || first > '\r') && first != '+' && first != '-' &&
        (first < '0' || first > '9'))
        return false;
    int scanned = 0;
    if (std::sscanf(text, "%d", &scanned) != 1)
        return false;
    out = scanned;
    return true;
}

bool ScanFloat(const char* text, float& out)
{
    if (*text == '\0')
        return false;
    const char* end = text + std::strlen(text);
    float value = 0.0f;
    // Only a whole-field match is taken: on "1e" scanf fails where from_chars
    // would stop early and succeed.
    const std::from_chars_result r = std::from_chars(text, end, value);
    if (r.ec != std::errc() || r.ptr != end) {
        if (std::sscanf(text, "%f", &value) != 1)
            return false;
    }
    // "nan", "inf" or a figure beyond a float says nothing about the value:
    // it is unknown, as an empty field is, and no later sum is poisoned.
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool ScanChar(const char* text, char& out)
{
    if (*text == '\0')
        return false;
    out = *text;
    return true;
}

bool ScanHex(const char* text, unsigned& out)
{
    const char* end = text + std::strlen(text);
    unsigned value = 0;
    // A whole-field match only, as "0x47" reads as 0x47 in scanf but as 0 here.
    const std::from_chars_result r = std::from_chars(text, end, value, 16);
    if (r.ec == std::errc() && r.ptr == end) {
        out = value;
        return true;
    }
    return std::sscanf(text, "%x", &out) == 1;
}
