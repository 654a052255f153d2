// Whole-file reading and atomic replacement. A car loses power without warning,
// so every file the program writes goes through WriteFileAtomically: the old
// file or the new one survives a cut, never a torn mixture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes to a temporary name beside the target, flushes it to the device,
// renames it over the target and flushes the folder. False (and the old file
// untouched) on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Reads at most maxBytes from the start of the file; empty when it cannot be
// opened or read (a folder, a device that went away).
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes);

}  // namespace platform
