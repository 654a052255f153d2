// The text of the configuration file: twelve lines, read back in the order
// and with the conversions they were written with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Clock.h"

class CSettings;

namespace ConfigFile {

// More than any file this program writes (ten lines with six paths); the
// reader sees only this much.
inline constexpr std::size_t kMaxBytes = 16 * 1024;

// Reads lines 1 to 10 into the settings. A value that cannot be read leaves
// its member as it was and ends its line's group; an empty path line leaves
// its path as it was; a path longer than a member holds is skipped whole.
// A number read outside its valid range gets its default, and a line saying
// so is added to problems when given. False when a value of lines 2 to 4
// could not be read: the file is damaged or cut short.
bool Read(std::string_view text, CSettings& settings, std::string* problems = nullptr);

// Lines 1 to 12, the last without a line end; savedAt is the UTC moment.
std::string Write(const CSettings& settings, const platform::DateTime& savedAt);

}  // namespace ConfigFile
