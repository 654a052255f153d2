// Reading one NMEA field as C's scanf reads it with a single conversion, but
// without scanf's cost on the common shapes. Each function returns false and
// leaves out unchanged whenever scanf would assign nothing; ScanFloat also
// when scanf would assign a value that is not a finite number.
#pragma once

#include <cstdint>

bool ScanInt(const char* text, std::int32_t& out);  // "%d"
bool ScanFloat(const char* text, float& out);  // "%f"
bool ScanChar(const char* text, char& out);  // "%c"
bool ScanHex(const char* text, unsigned& out);  // "%x"
