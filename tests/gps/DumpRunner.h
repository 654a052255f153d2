// Runs the built program's dump command and collects its output lines.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace gpstest {

struct DumpResult {
    int status = -1;  // the exit status, -1 when the program did not end normally
    std::vector<std::string> lines;
};

inline std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Arguments pass through the shell, each quoted; standard input comes from
// the file input when one is named; standard error is dropped.
inline DumpResult RunDump(const std::vector<std::string>& arguments, const std::string& input = "")
{
    std::string command = Quoted(DRAVONA_BINARY) + " dump";
    for (const std::string& a : arguments)
        command += " " + Quoted(a);
    if (!input.empty())
        command += " < " + Quoted(input);
    command += " 2>/dev/null";
    DumpResult result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::string line;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            result.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty())
        result.lines.push_back(line);
    const int raw = ::pclose(pipe);
    if (raw != -1 && WIFEXITED(raw))
        result.status = WEXITSTATUS(raw);
    return result;
}

}  // namespace gpstest
