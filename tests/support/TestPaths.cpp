/*
 * Finds the receiver logs through an environment variable and manages temporary folders. An unset
 * variable or a path that is no folder leads to an empty list of logs, not an error.
 */
#include "support/TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace fs = std::filesystem;

std::string NmeaDir()
{
    const char* dir = std::getenv("DRAVONA_NMEA_DIR");
    if (dir == nullptr || !fs::is_directory(dir))
        return {};
    return dir;
}

std::vector<std::string> NmeaLogs()
{
    std::vector<std::string> logs;
    const std::string dir = NmeaDir();
    if (dir.empty())
        return logs;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".nmea")
            logs.push_back(entry.path().string());
    }
    // Directory iteration has no defined order; sorting makes runs repeatable.
    std::sort(logs.begin(), logs.end());
    return logs;
}

ScratchDir::ScratchDir()
{
    std::string pattern = (fs::temp_directory_path() / "dravona-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name. On failure m_path
    // stays empty.
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // The error_code overload reports failures without throwing filesystem errors out of the
    // destructor.
    if (!m_path.empty())
        fs::remove_all(m_path, ignored);
}

}  // namespace testsupport
