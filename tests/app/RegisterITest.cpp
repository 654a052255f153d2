/*
 * Runs the built program with --register through a shell and checks the registry file and the
 * folders it leaves behind. Each test works in its own scratch folder, which the child process
 * learns of through two environment variables, so what the two processes share is on disk. A test
 * that needs earlier values writes them with FileRegistry before the run, and a new FileRegistry
 * on the same path reads the result afterwards.
 */
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/posix/FileRegistry.h"
#include "settings/Settings.h"
#include "support/CommandRun.h"
#include "support/TestPaths.h"

namespace {

using platform::RegistryRoot;

using testsupport::CommandRun;

// DRAVONA_BINARY has to be a string literal, since it is joined to its neighbours at compile time.
// The single quotes keep spaces in the paths together, so a scratch path must not hold a single
// quote itself. Standard error is folded into the output, which the tests print when the status is
// not 0.
CommandRun RunRegister(const testsupport::ScratchDir& dir)
{
    return testsupport::RunShell("DRAVONA_REGISTRY='" + dir.File("config/registry") + "' XDG_DATA_HOME='" +
                                 dir.File("data") + "' '" DRAVONA_BINARY "' --register 2>&1");
}

TEST(Register, CreatesKeysAndFoldersTheSettingsLoadFrom)
{
    testsupport::ScratchDir dir;
    const CommandRun run = RunRegister(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string installDir = dir.File("data") + "/dravona";
    EXPECT_NE(run.output.find(installDir + "/Data/Dravona.conf"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(installDir + "/Data"));

    platform::FileRegistry registry(dir.File("config/registry"));
    EXPECT_EQ(registry.QueryText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir"), installDir);
    const std::string version = registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Version").value_or("");
    const std::string date = registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Date").value_or("");
    EXPECT_FALSE(version.empty());
    EXPECT_LE(version.size(), 8u);
    // The size is asserted first because the two lines below index into the text. 15/06/26 is a
    // date of this shape.
    ASSERT_EQ(date.size(), 8u);
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');

    // Loading real settings from the same registry shows that the values just written are enough
    // for Load to succeed.
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    EXPECT_EQ(settings.Load(registry), CSettings::LoadResult::Loaded);
    EXPECT_EQ(std::string(settings.m_configPath), installDir + "/Data/Dravona.conf");
}

TEST(Register, KeepsValuesAlreadyThere)
{
    testsupport::ScratchDir dir;
    // This differs from the data/dravona folder a fresh registration picks, so a kept value can be
    // told from a rewritten one.
    const std::string ownFolder = dir.File("elsewhere");
    {
        // The block ends this registry object before the program opens the same file.
        platform::FileRegistry registry(dir.File("config/registry"));
        ASSERT_TRUE(registry.SetText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir", ownFolder));
        ASSERT_TRUE(registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Version", "9.9"));
        ASSERT_TRUE(registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Port", "COM5"));
    }
    const CommandRun run = RunRegister(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(ownFolder + "/Data"));

    platform::FileRegistry registry(dir.File("config/registry"));
    EXPECT_EQ(registry.QueryText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir"), ownFolder);
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Version"), "9.9");
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Port"), "COM5");
    // Date was not among the values put there, so registering must still fill the gaps.
    EXPECT_TRUE(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Date").has_value());
}

// A cut between separate rewrites would leave a registry with one key and not
// the other, which the next start rejects: the registration is one write.
TEST(Register, WritesTheRegistryOnceWithEverything)
{
    for (const bool existing : {false, true}) {
        testsupport::ScratchDir dir;
        // The folder must exist before the watch is added, because inotify cannot watch a missing
        // path. The folder is watched and not the file: a fresh registry has no file yet, and a
        // rename puts a different file under the name.
        std::filesystem::create_directories(dir.File("config"));
        if (existing) {
            platform::FileRegistry registry(dir.File("config/registry"));
            ASSERT_TRUE(registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Port", "COM5"));
        }
        // The watch starts after the values are seeded, so that write is not counted. Non-blocking
        // mode makes read return -1 once the queue is empty, which ends the loop below; otherwise
        // it would wait for ever.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, dir.File("config").c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
        const CommandRun run = RunRegister(dir);
        ASSERT_EQ(run.status, 0) << run.output;

        int renames = 0;
        // The kernel packs whole events into the buffer, and the cast below needs it aligned for
        // inotify_event.
        alignas(inotify_event) char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Closing a written file is also reported, but only a rename onto the name
                // registry counts as a rewrite.
                if ((event->mask & IN_MOVED_TO) != 0 && std::string(event->name) == "registry")
                    ++renames;
                // Events vary in length: len is the size of the name field that follows the fixed
                // part, padding included.
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        EXPECT_EQ(renames, 1) << (existing ? "over an existing registry" : "a fresh registry");

        platform::FileRegistry registry(dir.File("config/registry"));
        EXPECT_TRUE(registry.KeyExists(RegistryRoot::LocalMachine, kMachineKey));
        EXPECT_TRUE(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Date").has_value());
    }
}

}  // namespace
