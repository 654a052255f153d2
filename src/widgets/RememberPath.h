// A chosen file's path kept as the one the configuration remembers.
#pragma once

#include <cstring>
#include <string>

// A path too long for the configuration leaves the remembered one as it was:
// a cut path would name another file at the next start.
template <std::size_t N>
void RememberPath(char (&remembered)[N], const std::string& path)
{
    if (path.size() >= N)
        return;
    std::memcpy(remembered, path.c_str(), path.size() + 1);
}
