#include "navigation/NameText.h"

namespace {

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

}  // namespace

void CopyName(char* dest, std::size_t destBytes, std::string_view source, int maxChars)
{
    if (destBytes == 0)
        return;
    std::size_t out = 0;
    std::size_t in = 0;
    int chars = 0;
    while (in < source.size() && source[in] != '\0' && chars < maxChars) {
        // A character is its first byte and up to three continuation bytes;
        // broken text is cut into pieces of at most four bytes all the same.
        std::size_t end = in + 1;
        while (end < source.size() && end - in < 4 &&
               IsContinuation(static_cast<unsigned char>(source[end])))
            ++end;
        if (out + (end - in) > destBytes - 1)
            break;
        for (; in < end; ++in) {
            const char c = source[in];
            dest[out++] = (c == '\n' || c == '\r') ? ' ' : c;
        }
        ++chars;
    }
    dest[out] = '\0';
}
