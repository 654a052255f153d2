// Keeping every drive in InstallDir/Traks: what the program does at start
// (earlier drives cut short become ".trk" files, the folder is trimmed to its
// cap) and the journal of the drive that starts, unless the registry value
// KeepDrives under the user key is 0.
#pragma once

#include <memory>
#include <string>

#include "navigation/DriveJournal.h"

namespace platform {
class Registry;
}

inline constexpr const char* kKeepDrivesValue = "KeepDrives";
// Under the user key: the Traks folder's cap in megabytes (500 without it).
inline constexpr const char* kTraksCapValue = "TraksCapMB";

std::string DriveFolderOf(const std::string& installDir);

// Null when keeping is switched off; earlier journals are finished either way.
std::unique_ptr<CDriveJournal> StartDriveKeeping(platform::Registry& registry, const std::string& installDir);
