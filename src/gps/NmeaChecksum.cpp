/*
 * Computes the XOR checksum of an NMEA body and frames a bare body as a full sentence.
 */
#include "gps/NmeaChecksum.h"

#include <cstdio>

unsigned NmeaChecksum(std::string_view body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

unsigned NmeaChecksumBetween(const char* dollar, const char* star)
{
    // With no body between the marks, a reversed pair would otherwise turn a negative length into
    // a huge one.
    if (star <= dollar + 1)
        return 0;
    return NmeaChecksum(std::string_view(dollar + 1, static_cast<std::size_t>(star - dollar - 1)));
}

std::string NmeaSentence(std::string_view body, bool crlf)
{
    char tail[8];
    std::snprintf(tail, sizeof tail, crlf ? "*%02X\r\n" : "*%02X", NmeaChecksum(body));
    std::string sentence = "$";
    sentence += body;
    sentence += tail;
    return sentence;
}
