// Every file read at start-up named as a FIFO: refused at once with the
// loader's own answer, never a user-interface thread blocked in the open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "alarms/AlarmFile.h"
#include "alarms/AlarmList.h"
#include "settings/ColourFile.h"
#include "settings/Settings.h"
#include "settings/Startup.h"
#include "motion/CarSetup.h"
#include "navigation/DriveKeeping.h"
#include "navigation/TrakLine.h"
#include "navigation/RouteList.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "platform/FileIo.h"
#include "platform/posix/FileRegistry.h"
#include "support/FakeClock.h"
#include "support/Fifo.h"
#include "support/MemoryRegistry.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

using platform::RegistryRoot;

// The loaders report failure in different ways, by return value, by message or by both. Each case
// turns its own way into one bool.
struct LoaderCase {
    const char* label;
    // Loads the file at path; true when the loader reported the failure.
    std::function<bool(const std::string& path, testsupport::ScriptedUi& ui)> refuses;
};

TEST(OddFiles, EveryLastUsedFileLoaderRefusesAFifoAtOnce)
{
    // Where a loader is given the scripted interface, exactly one message is required, so neither
    // silence nor a second box passes. The alarm and Trak loaders are given none and answer
    // through their return value: a negative count and false.
    const LoaderCase cases[] = {
        {"colours",
         [](const std::string& path, testsupport::ScriptedUi& ui) {
             CColourSet day;
             CColourSet night;
             return !LoadColours(path.c_str(), day, night, ui) && ui.Messages().size() == 1;
         }},
        {"car setup",
         [](const std::string& path, testsupport::ScriptedUi& ui) {
             CCarSetup setup;
             return !LoadCarSetup(path, setup, 1.0, ui) && ui.Messages().size() == 1;
         }},
        {"alarms",
         [](const std::string& path, testsupport::ScriptedUi&) {
             CAlarmList alarms;
             return LoadAlarmFile(path, alarms, AlarmLoadMode::Append) < 0;
         }},
        {"waypoints",
         [](const std::string& path, testsupport::ScriptedUi& ui) {
             CWaypointList waypoints;
             waypoints.LoadWaypointsFile(ui, path);
             return ui.Messages().size() == 1;
         }},
        {"old Trak",
         [](const std::string& path, testsupport::ScriptedUi&) {
             CTrakStore trak;
             return !trak.Load(path);
         }},
        {"route",
         [](const std::string& path, testsupport::ScriptedUi& ui) {
             CRouteList route;
             LoadRouteFile(ui, route, path);
             return ui.Messages().size() == 1;
         }},
    };
    for (const LoaderCase& c : cases) {
        // A new folder and a new interface for each loader keep the message count to that loader
        // alone.
        testsupport::ScratchDir dir;
        const std::string fifo = dir.File("file");
        ASSERT_TRUE(testsupport::MakeFifo(fifo));
        testsupport::ScriptedUi ui;
        bool refused = false;
        // Two separate things are checked: that the call came back at all, and through refused
        // what it answered.
        EXPECT_TRUE(testsupport::ReturnsWithoutBlocking(fifo, [&] { refused = c.refuses(fifo, ui); })) << c.label;
        EXPECT_TRUE(refused) << c.label;
    }
}

// The recovery of drives cut short runs at every start, before any window:
// a FIFO named like a journal is passed over and the real journal beside it
// still becomes its ".trk".
TEST(OddFiles, DriveJournalFifoIsPassedOverAtStart)
{
    // Both journals lie in the same drive folder, and the FIFO carries the earlier time in its
    // name. If names are taken in order it comes first, and stopping at it would lose the real
    // one.
    testsupport::ScratchDir dir;
    const std::string folder = DriveFolderOf(dir.Path());
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/2024-10-15_110000.journal";
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    std::string journal;
    TrakPoint p;
    std::snprintf(p.date, sizeof p.date, "15/10/24");
    // Three points one second apart, each 1e-5 radians further north, which is about 64 m on the
    // ground. The times begin at 120000 to agree with the journal's name.
    for (int i = 0; i < 3; ++i) {
        p.time = 120000.0 + i;
        p.lat = 0.9 + i * 1e-5;
        p.lon = -0.002;
        AppendTrakLine(journal, p);
    }
    ASSERT_TRUE(platform::WriteFileAtomically(folder + "/2024-10-15_120000.journal", journal));

    testsupport::MemoryRegistry registry;
    // The value is set to 0 and the recovery is still expected to run.
    registry.SetNumber(RegistryRoot::CurrentUser, kUserKey, kKeepDrivesValue, 0);
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking(fifo, [&] { StartDriveKeeping(registry, dir.Path()); }));
    // The .trk keeps the journal's name, so only the ending differs.
    EXPECT_TRUE(std::filesystem::exists(folder + "/2024-10-15_120000.trk"));
    struct stat st {};
    // Finding a FIFO at the path afterwards shows that it was neither deleted nor replaced by a
    // regular file.
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left alone";
}

TEST(OddFiles, RegistryFifoIsAnEmptyRegistryThatIsNeverReplaced)
{
    testsupport::ScratchDir dir;
    const std::string fifo = dir.File("registry");
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    // Held by pointer so that the constructor, which reads the file, runs inside the guarded call
    // and the object outlives it.
    std::unique_ptr<platform::FileRegistry> registry;
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking(
        fifo, [&] { registry = std::make_unique<platform::FileRegistry>(fifo); }));
    ASSERT_TRUE(registry);
    EXPECT_FALSE(registry->KeyExists(RegistryRoot::CurrentUser, kUserKey));
    // A change that cannot be written to the file is reported as failed and must also vanish from
    // memory. Otherwise the program would go on with a value that is gone at the next start.
    EXPECT_FALSE(registry->SetText(RegistryRoot::CurrentUser, kUserKey, "Port", "COM2"));
    EXPECT_FALSE(registry->KeyExists(RegistryRoot::CurrentUser, kUserKey)) << "the failed change is undone";
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the file there is left alone";
}

// The configuration file's place holds something that cannot be read: start-up
// says so and goes on with defaults, and the exit neither replaces it nor
// stays silent.
TEST(OddFiles, UnreadableConfigurationIsToldAndKept)
{
    // The second round puts a directory in the file's place. It does not block like a FIFO, but it
    // is no regular file either, and both must be treated alike.
    for (const bool asFifo : {true, false}) {
        testsupport::ScratchDir dir;
        testsupport::MemoryRegistry registry;
        // The configuration path is built from InstallDir, as Data/Dravona.conf below it, which
        // points both start-up and exit at the scratch folder.
        registry.SetText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir", dir.Path());
        registry.CreateKey(RegistryRoot::CurrentUser, kUserKey);
        ASSERT_EQ(::mkdir(dir.File("Data").c_str(), 0755), 0);
        const std::string config = dir.File("Data/Dravona.conf");
        ASSERT_TRUE(asFifo ? testsupport::MakeFifo(config) : ::mkdir(config.c_str(), 0755) == 0);

        CColourSet day;
        CColourSet night;
        CSettings settings(day, night);
        testsupport::ScriptedUi ui;
        bool loaded = false;
        EXPECT_TRUE(testsupport::ReturnsWithoutBlocking(
            config, [&] { loaded = LoadSettingsAtStartup(settings, registry, ui); }));
        // An unreadable configuration does not count as a failed start: the call returns true,
        // with one error shown and the defaults in use.
        ASSERT_TRUE(loaded);
        EXPECT_EQ(settings.m_cycleSeconds, 30) << "defaults";
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_NE(ui.Messages()[0].text.find("Dravona.conf is not a regular file"), std::string::npos)
            << ui.Messages()[0].text;
        EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);

        // Drops the start-up message, so the count below is for the exit alone.
        ui.Clear();
        testsupport::FakeClock clock;
        // The exit refuses to save because writing would replace whatever stands at the path. The
        // user is told so again, since the session's settings are lost.
        EXPECT_FALSE(SaveSettingsAtExit(settings, clock, ui));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_NE(ui.Messages()[0].text.find("The settings were not saved"), std::string::npos);
        struct stat st {};
        ASSERT_EQ(::stat(config.c_str(), &st), 0);
        EXPECT_TRUE(asFifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode)) << "left as it was";
    }
}

TEST(OddFiles, ConfigurationThatCannotBeWrittenAtExitIsTold)
{
    testsupport::ScratchDir dir;
    testsupport::MemoryRegistry registry;
    // No Data folder under InstallDir: the file is missing (defaults, silent)
    // and cannot be written either.
    registry.SetText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir", dir.File("gone"));
    // The user key has to exist, though it holds no values here.
    registry.CreateKey(RegistryRoot::CurrentUser, kUserKey);
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    testsupport::ScriptedUi ui;
    // A missing file is the normal state of a first run and gives no message, unlike one that is
    // there but cannot be read.
    ASSERT_TRUE(LoadSettingsAtStartup(settings, registry, ui));
    EXPECT_TRUE(ui.Messages().empty());
    testsupport::FakeClock clock;
    EXPECT_FALSE(SaveSettingsAtExit(settings, clock, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    // The message names the full path, so the user can see which folder is missing.
    EXPECT_EQ(ui.Messages()[0].text, "The settings could not be saved to " + dir.File("gone") + "/Data/Dravona.conf.");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);

    // With the folder in place the same settings object saves without complaint, so the earlier
    // failure leaves nothing behind that blocks a later attempt.
    std::filesystem::create_directories(dir.File("gone/Data"));
    ui.Clear();
    EXPECT_TRUE(SaveSettingsAtExit(settings, clock, ui));
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
