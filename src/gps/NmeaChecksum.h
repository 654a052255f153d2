// The sentences' checksum: the XOR of every byte between "$" and "*".
#pragma once

#include <string>
#include <string_view>

unsigned NmeaChecksum(std::string_view body);

// The checksum of the bytes after dollar and before star: none when the "*"
// comes first.
unsigned NmeaChecksumBetween(const char* dollar, const char* star);

// "$" + body + "*HH" and, unless told otherwise, the CR LF a receiver ends
// each sentence with (tools and tests make sentences this way).
std::string NmeaSentence(std::string_view body, bool crlf = true);
