/*
 * Switches the start with the desktop session on or off by writing or deleting one .desktop file,
 * and reports whether it exists. RunAutostart first settles the folder from the environment, then
 * acts on the verb; the presence of the file is the whole state, so nothing else has to be kept in
 * step. AutostartEntry builds the text without touching the disk. Wrong usage returns 2, a missing
 * folder setting or a failed write or removal 1.
 */
#include "app/cli/Autostart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/FileIo.h"

namespace cli {

namespace {

std::string AutostartFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is passed over for HOME, as the XDG
    // base directory rules demand.
    if (config != nullptr && *config == '/')
        return std::string(config) + "/autostart";
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return {};
    return std::string(home) + "/.config/autostart";
}

// A path may hold blanks or shell characters; the Exec key's own quoting keeps
// it one argument, and its string escaping doubles each backslash again.
std::string QuoteExecArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += "\\\\";
        // A single % opens a field code in an Exec line, so it is doubled: /opt/50% becomes
        // /opt/50%%.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

int Usage(FILE* out, int status)
{
    std::fprintf(out, "Usage: dravona autostart on|off|status\n\n"
                      "on      start 'dravona --fullscreen --main-screens' when the desktop\n"
                      "        session begins (an entry in $XDG_CONFIG_HOME/autostart)\n"
                      "off     remove that entry\n"
                      "status  say whether the entry is there\n");
    return status;
}

}  // namespace

std::string AutostartEntry(const std::string& programPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Dravona\n"
           "Comment=GPS trip computer, full screen on its main screens\n"
           "Exec=" + QuoteExecArgument(programPath) + " --fullscreen --main-screens\n"
           "Icon=dravona\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

int RunAutostart(int argc, char** argv)
{
    if (argc != 2)
        return Usage(stderr, 2);
    const char* verb = argv[1];
    if (std::strcmp(verb, "--help") == 0)
        return Usage(stdout, 0);
    const std::string folder = AutostartFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "dravona autostart: cannot place the entry: set HOME or XDG_CONFIG_HOME\n");
        return 1;
    }
    const std::string entry = folder + "/dravona.desktop";
    std::error_code error;
    if (std::strcmp(verb, "status") == 0) {
        // A file that is missing or cannot be examined counts as off, and the exit status is 0
        // either way, so a script has to read the printed word.
        const bool on = std::filesystem::is_regular_file(entry, error);
        std::printf("%s (%s)\n", on ? "on" : "off", entry.c_str());
        return 0;
    }
    if (std::strcmp(verb, "off") == 0) {
        // remove sets no error when the file is not there, so turning off twice succeeds.
        std::filesystem::remove(entry, error);
        if (error) {
            std::fprintf(stderr, "dravona autostart: cannot remove %s: %s\n", entry.c_str(),
                         error.message().c_str());
            return 1;
        }
        std::printf("off (%s removed)\n", entry.c_str());
        return 0;
    }
    if (std::strcmp(verb, "on") != 0)
        return Usage(stderr, 2);
    // The link names the running binary whatever the working directory or argv[0], so the entry
    // gets an absolute path.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "dravona autostart: cannot tell where the program is: %s\n",
                     error.message().c_str());
        return 1;
    }
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, error);
    if (error || !platform::WriteFileAtomically(entry, AutostartEntry(program.string()))) {
        std::fprintf(stderr, "dravona autostart: cannot write %s\n", entry.c_str());
        return 1;
    }
    std::printf("on (%s starts %s)\n", entry.c_str(), program.c_str());
    return 0;
}

}  // namespace cli
