// The folder of kept drives (InstallDir/Traks): each drive is first a journal,
// appended to while it runs, and becomes a ".trk" file when it ends or, after a
// power cut, at the next start. The folder is kept under a size cap by
// removing the oldest drives.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/TrakStore.h"

inline constexpr const char* kJournalExtension = ".journal";
inline constexpr std::uint64_t kDriveFolderCap = std::uint64_t{500} << 20;

// "yyyy-mm-dd_hhmmss" of the drive's first fix (UTC); the clock's UTC time
// when the fix has no readable date.
std::string DriveBaseName(const TrakPoint& first, std::time_t now);

// The points of a journal in the order they were driven. Lines of the text
// that are not whole (a cut tail) or do not read are left out and counted.
struct JournalContents {
    std::vector<TrakPoint> points;
    int dropped = 0;
};
JournalContents ReadJournalText(std::string_view text);

enum class JournalEnd { TrakWritten, TooShort, Failed };
// Writes the journal's ".trk" beside it (newest first, every point) and removes
// the journal. A drive of fewer than two points leaves no file. Failed: the
// journal stays for a later try.
JournalEnd FinishJournal(const std::string& journalPath);

// Every journal left in the folder by a drive that did not end (a power cut, a
// kill) becomes its ".trk". Returns how many drives were kept that way.
int RecoverJournals(const std::string& folder);

// Removes the oldest drive files (by their start date and time) until the
// folder's drives take at most capBytes; never removes keep. Only files named
// as drives are counted or removed. Returns the bytes the drives take after.
std::uint64_t PruneDrives(const std::string& folder, std::uint64_t capBytes, const std::string& keep = {});

// For a full disk: removes the oldest drive file but never keep nor the newest.
// False when there is none to remove.
bool RemoveOldestDrive(const std::string& folder, const std::string& keep);
