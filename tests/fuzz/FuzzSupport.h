// What the file harnesses share: a scratch folder on a memory file system
// (the atomic writes flush to the device, which a disk would make slow), and
// a check that stops the run with a message libFuzzer keeps with the input.
#pragma once

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// Runs a command's entry point (argv[0] is the command's name) with what it
// prints on stdout caught in printed and its stderr (the usage it repeats on
// every refusal) sent to /dev/null; the sanitizers keep reporting to the real
// stderr meanwhile. Returns the command's status.
inline int RunQuietly(int (*run)(int, char**), std::vector<std::string> args, std::string& printed)
{
    struct Streams {
        int realStderr;
        int devNull;
        int output;
    };
    static const Streams streams = [] {
        Streams s{::dup(2), ::open("/dev/null", O_WRONLY | O_CLOEXEC),
                  ::open(ScratchFile("stdout").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
        if (s.realStderr < 0 || s.devNull < 0 || s.output < 0) {
            std::perror("streams");
            std::abort();
        }
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(s.realStderr)));
        return s;
    }();
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1);
    if (::ftruncate(streams.output, 0) != 0 || ::lseek(streams.output, 0, SEEK_SET) != 0 ||
        ::dup2(streams.output, 1) < 0 || ::dup2(streams.devNull, 2) < 0) {
        std::perror("redirect");
        std::abort();
    }
    const int status = run(static_cast<int>(args.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(streams.realStderr, 2);
    ::close(savedOut);
    printed = FileText(ScratchFile("stdout"));
    return status;
}

// The whole point lines of a drive journal's text (altitude lines begin "A").
inline std::size_t JournalPointLines(std::string_view text)
{
    std::size_t points = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        points += end > 0 && text[0] != 'A' ? 1 : 0;
        text.remove_prefix(end + 1);
    }
    return points;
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
