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

// Why a read gave nothing. Missing is the only case where writing a fresh
// file in its place loses nothing.
enum class ReadFailure { None, Missing, NotRegular, Unreadable };

// Opens path for reading only when it is a regular file: a FIFO, a device or
// a folder is refused without ever blocking in the open (the thread asking may
// be the user-interface thread, or start-up). The descriptor returned reads
// blocking as usual and is closed by the caller; -1 on refusal, why saying
// what went wrong when given.
int OpenRegularFile(const std::string& path, ReadFailure* why = nullptr);

// Reads at most maxBytes from the start of the file; empty when it cannot be
// opened or read (a device that went away, no permission). Only regular files
// are read, opened by OpenRegularFile. why, when given, says what went wrong.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes,
                                         ReadFailure* why = nullptr);

// Removes the temporaries that interrupted atomic writes of path left beside
// it: only regular files of this user named as WriteFileAtomically names them
// (".<name>.XXXXXX.dravona-tmp", six letters or digits) and not changed for a
// while, so a write still going on in another process keeps its file. Earlier
// versions named them <name>.XXXXXX, which a user's own file can be named
// too; those are left alone.
void RemoveStaleTemporaries(const std::string& path);

// Writes all of bytes to fd, resuming after interrupted or short writes; false
// on any error. For files the program appends to as it goes.
bool WriteAll(int fd, std::string_view bytes);

// Flushes a folder's entries to the device, so a file created or renamed in it
// survives a power cut.
void SyncFolder(const std::string& folder);

}  // namespace platform
