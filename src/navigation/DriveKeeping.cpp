/*
 * Settles what earlier drives left in the folder before a new journal can exist there, then gives
 * that journal the same cap, so start-up and the running drive trim alike.
 */
#include "navigation/DriveKeeping.h"

#include "gps/ReceiverRecorder.h"
#include "navigation/DriveFolder.h"
#include "platform/FolderCap.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

std::string DriveFolderOf(const std::string& installDir)
{
    return installDir + "/Traks";
}

std::unique_ptr<CDriveJournal> StartDriveKeeping(platform::Registry& registry, const std::string& installDir)
{
    const std::string folder = DriveFolderOf(installDir);
    RecoverJournals(folder);
    const std::uint64_t cap = platform::FolderCapFromRegistry(registry, kUserKey, kTraksCapValue, kDriveFolderCap);
    // Comes after recovery, so the cap counts the ".trk" files just written, not the journals they
    // replaced.
    PruneDrives(folder, cap);
    const auto keep = registry.QueryNumber(platform::RegistryRoot::CurrentUser, kUserKey, kKeepDrivesValue);
    // With no value read, keeping stays on.
    if (keep && *keep == 0)
        return nullptr;
    DriveJournalOptions options;
    options.folderCap = cap;
    options.recordingsFolder = RecordingFolderOf(installDir);
    return std::make_unique<CDriveJournal>(folder, options);
}
