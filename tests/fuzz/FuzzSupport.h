// What the file harnesses share: a scratch folder on a memory file system
// (the atomic writes flush to the device, which a disk would make slow), and
// a check that stops the run with a message libFuzzer keeps with the input.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/FileIo.h"

namespace fuzz {

inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/dravona-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern;
    }();
    return folder;
}

inline std::string ScratchFile(const char* name)
{
    return ScratchFolder() + "/" + name;
}

// The input as a whole file (not atomically: nothing here survives the run).
inline std::string InputFile(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchFile("input");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("open");
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror("write");
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return path;
}

inline std::string FileText(const std::string& path)
{
    return platform::ReadFileBytes(path, 64 * 1024 * 1024).value_or("<unreadable>");
}

inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// Written, read back and written again: the two files must be the same.
inline void CheckStable(const std::string& first, const std::string& second, const char* what)
{
    if (first != second) {
        std::fprintf(stderr, "fuzz check failed: %s changes at its second save\n--- first\n%s\n--- second\n%s\n", what,
                     first.c_str(), second.c_str());
        std::abort();
    }
}

// Gives every "$...*XX" its right checksum, so mutated sentences get past the
// check and reach the field parsers.
inline void FixChecksums(std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (std::size_t start = text.find('$'); start != std::string::npos; start = text.find('$', start + 1)) {
        unsigned sum = 0;
        std::size_t at = start + 1;
        while (at < text.size() && text[at] != '*' && text[at] != '\r' && text[at] != '\n' && text[at] != '$')
            sum ^= static_cast<unsigned char>(text[at++]);
        if (at + 2 < text.size() && text[at] == '*') {
            text[at + 1] = kHex[(sum >> 4) & 15];
            text[at + 2] = kHex[sum & 15];
        }
    }
}

}  // namespace fuzz
