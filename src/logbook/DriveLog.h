// The logbook of a folder of kept drives: every ".trk" and the journal of the
// drive under way, each with its summary. Working a summary out reads the
// whole drive, so summaries are kept in one index file (outside the drives'
// folder, which listing never changes) under each file's name, size and
// modification time; a drive whose file changed, or that the index lacks, is
// read again, and the index is rewritten only when something in it changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logbook/DriveSummary.h"

namespace logbook {

struct DriveEntry {
    std::string name;  // the file's name in the folder
    bool underWay = false;  // a journal: the drive is still being kept
    bool readable = true;  // false: the file could not be read at all
    DriveSummary summary;
    // What the summary leaves out and why, for the driver; empty when nothing.
    std::string Problem() const;
};

struct DriveListing {
    std::vector<DriveEntry> drives;  // newest first (by start, then by name)
    int summariesWorkedOut = 0;  // drives read because the index lacked them
    bool indexWritten = false;
};

// indexPath empty: no index is read or written.
DriveListing ListDrives(const std::string& folder, const std::string& indexPath);

// The summary of one drive file (".trk" or ".journal"); readable false when
// the file cannot be read.
DriveEntry ReadDrive(const std::string& path);

}  // namespace logbook
