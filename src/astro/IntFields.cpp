/*
 * Walks one pointer through the text: ReadIntFields steps over the separators and ReadOne moves
 * past each number, so ReadOne must leave the pointer at the first character it did not use.
 */
#include "astro/IntFields.h"

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool ReadOne(const char*& p, int maxChars, int& value)
{
    while (IsSpace(*p))
        ++p;
    // Counting down from -1 moves away from 0, so no limit applies; from 2, the sign uses up one,
    // and "-15" reads as -1.
    int left = maxChars > 0 ? maxChars : -1;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
        --left;
    }
    if (left == 0 || !IsDigit(*p))
        return false;
    int magnitude = 0;
    int digits = 0;
    while (left != 0 && IsDigit(*p)) {
        if (digits++ < 9)
            magnitude = magnitude * 10 + (*p - '0');
        ++p;
        --left;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

int ReadIntFields(const char* text, char separator, int* values, int count, int maxChars)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != separator)
                return i;
            ++p;
        }
        if (!ReadOne(p, maxChars, values[i]))
            return i;
    }
    return count;
}
