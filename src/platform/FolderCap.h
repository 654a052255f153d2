// Keeps a folder of files the program makes (kept drives, recordings) under a
// size cap by removing the oldest first. Only files the caller recognises by
// name are counted or removed, and only regular files: a symbolic link, a
// folder or a device that happens to carry such a name is left alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Registry;

// A folder's cap in megabytes from a number value under the user key, for a
// small disk or a test that wants pruning to run; fallback when the value is
// absent, 0 or beyond a terabyte.
std::uint64_t FolderCapFromRegistry(Registry& registry, const char* key, const char* value,
                                    std::uint64_t fallback);

// Whether a file name is one of the caller's own.
using OwnFileName = bool (*)(std::string_view name);

// Names are aged in natural order: runs of digits compare by their value, so
// "x_2" comes before "x_10". Files are removed oldest first until the ones
// recognised take at most capBytes; keep (a full path) is never removed.
// Returns the bytes the recognised files take afterwards.
std::uint64_t PruneFolder(const std::string& folder, std::uint64_t capBytes, OwnFileName isOwn,
                          const std::string& keep = {});

// For a disk that is full: removes the oldest recognised file, but never keep
// and never the newest (the one a writer may still hold open, whose space a
// removal would not give back). False when there is none to remove.
bool RemoveOldest(const std::string& folder, OwnFileName isOwn, const std::string& keep = {});

// Negative, zero or positive as a sorts before, with or after b in natural
// order (see above).
int CompareNatural(std::string_view a, std::string_view b);

}  // namespace platform
