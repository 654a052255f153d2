/*
 * Sets up an installation in one run: it works out where the registry file and the installation
 * folder belong, writes the two keys and their values as one batch, then creates the Data folder.
 * Values already in the registry win over the defaults, so a second run leaves them as they are,
 * and the folder created is the one the registry names. A step that fails ends the run through
 * Fail, with a message and status 1.
 */
#include "app/cli/Register.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Version.h"
#include "platform/posix/FileRegistry.h"
#include "settings/Settings.h"

namespace cli {

namespace {

using platform::RegistryRoot;

// An empty variable counts as unset. With XDG_DATA_HOME unset and HOME as /home/me the result is
// /home/me/.local/share/dravona; with neither set, the empty string tells the caller that there is
// no default.
std::string DefaultInstallDir()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data != '\0')
        return std::string(data) + "/dravona";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return {};
    return std::string(home) + "/.local/share/dravona";
}

// Sets the text value only when the key lacks it; the value kept or stored is
// returned in value.
bool KeepOrSet(platform::Registry& registry, RegistryRoot root, const char* key, const char* name,
               std::string& value)
{
    if (const std::optional<std::string> existing = registry.QueryText(root, key, name)) {
        value = *existing;
        return true;
    }
    return registry.SetText(root, key, name, value);
}

int Fail(const char* what, const std::string& where)
{
    std::fprintf(stderr, "dravona --register: %s %s\n", what, where.c_str());
    return 1;
}

}  // namespace

int RunRegister(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: dravona --register\n\n"
                    "Creates the registry keys the program needs, keeping any values\n"
                    "already there, and the installation's Data folder. The registry\n"
                    "file is $DRAVONA_REGISTRY, else $XDG_CONFIG_HOME/dravona/registry,\n"
                    "else ~/.config/dravona/registry; the installation folder is\n"
                    "$XDG_DATA_HOME/dravona, else ~/.local/share/dravona.\n");
        return 0;
    }
    if (argc >= 2)
        return Fail("takes no arguments; unexpected", argv[1]);

    const std::string path = platform::FileRegistry::DefaultPath();
    if (path.empty())
        return Fail("cannot place the registry:", "set HOME or DRAVONA_REGISTRY");
    platform::FileRegistry registry(path);

    std::string installDir = DefaultInstallDir();
    // A missing default is an error only when the registry holds no InstallDir either; otherwise
    // KeepOrSet below replaces the empty text with the stored folder.
    if (installDir.empty() && !registry.QueryText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir"))
        return Fail("cannot place the installation:", "set HOME or XDG_DATA_HOME");
    std::string version = version::kVersion;
    std::string date = version::kReleaseDateShort;
    // One write for all: a registry with the machine key but not yet the
    // user key would stop the next start.
    registry.BeginChanges();
    // The chain stops at the first step that fails. On success installDir, version and date hold
    // what the registry has, which may differ from the defaults they started with.
    const bool changed = registry.CreateKey(RegistryRoot::LocalMachine, kMachineKey) &&
                         KeepOrSet(registry, RegistryRoot::LocalMachine, kMachineKey, "InstallDir", installDir) &&
                         registry.CreateKey(RegistryRoot::CurrentUser, kUserKey) &&
                         KeepOrSet(registry, RegistryRoot::CurrentUser, kUserKey, "Version", version) &&
                         KeepOrSet(registry, RegistryRoot::CurrentUser, kUserKey, "Date", date);
    // CommitChanges stands first in the test so that the batch is ended even when a step above
    // failed.
    if (!registry.CommitChanges() || !changed)
        return Fail("cannot write the registry file", path);

    const std::string dataDir = installDir + "/Data";
    std::error_code error;
    // A folder that already exists is no error here, and missing parents are created too.
    std::filesystem::create_directories(dataDir, error);
    if (error)
        return Fail("cannot create the folder", dataDir);

    std::printf("Registry file:       %s\n"
                "Installation folder: %s\n"
                "Configuration file:  %s%s\n"
                "Version %s, dated %s\n",
                path.c_str(), installDir.c_str(), installDir.c_str(), kConfigSuffix,
                version.c_str(), date.c_str());
    return 0;
}

}  // namespace cli
