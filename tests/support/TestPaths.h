// Where tests find the real receiver logs and make their scratch files.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The folder of real receiver logs, or empty when it is not there (tests skip).
std::string NmeaDir();

// Every *.nmea file of NmeaDir(), sorted by name.
std::vector<std::string> NmeaLogs();

// A fresh empty folder under the system's temporary folder, removed by the
// destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace testsupport
