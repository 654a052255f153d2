// The program run as a separate process in a home of its own: a registered
// registry, data and configuration folders in a scratch folder, the offscreen
// display and messages on standard error.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "navigation/TrakStore.h"
#include "support/TestPaths.h"

namespace e2e {

class ProgramHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("DRAVONA_REGISTRY", dir.File("registry").c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("DRAVONA_UI", "stderr", 1);
        ASSERT_EQ(Run({"--register"}), 0);
    }

    // Starts the program with args; its output goes to output.txt.
    pid_t Start(std::vector<std::string> args)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string log = dir.File("output.txt");
            std::freopen(log.c_str(), "a", stdout);
            std::freopen(log.c_str(), "a", stderr);
            std::vector<char*> argv{const_cast<char*>(DRAVONA_BINARY)};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(DRAVONA_BINARY, argv.data());
            ::_exit(127);
        }
        return pid;
    }

    // The exit status, or -1 when the program did not exit by itself.
    static int Wait(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Run(std::vector<std::string> args) { return Wait(Start(std::move(args))); }

    std::string Logs() const { return dir.File("data") + "/dravona/Logs"; }
    std::string Traks() const { return dir.File("data") + "/dravona/Traks"; }

    // The files of folder with extension, in name order.
    static std::vector<std::string> Files(const std::string& folder, const char* extension)
    {
        namespace fs = std::filesystem;
        std::vector<std::string> found;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == extension)
                found.push_back(it->path().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // Points of a track file, or -1 when it does not load.
    static int Points(const std::string& trk)
    {
        CTrakStore store;
        if (!store.Load(trk))
            return -1;
        int n = 0;
        TrakPoint p;
        for (bool more = store.First(p); more; more = store.Older(p, 1))
            ++n;
        return n;
    }

    testsupport::ScratchDir dir;
};

}  // namespace e2e
