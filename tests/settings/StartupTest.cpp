#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/FileIo.h"
#include "platform/posix/FileRegistry.h"
#include "settings/Settings.h"
#include "settings/Startup.h"
#include "support/FakeClock.h"
#include "support/Fifo.h"
#include "support/MemoryRegistry.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

using platform::RegistryRoot;

TEST(Startup, MissingRegistryKeyShowsOneFailureBox)
{
    testsupport::MemoryRegistry registry;
    testsupport::ScriptedUi ui;
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    EXPECT_FALSE(LoadSettingsAtStartup(settings, registry, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Failure");
    EXPECT_EQ(ui.Messages()[0].text, "The application's registry key is missing.");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);
}

TEST(Startup, InstalledLoadsSilently)
{
    testsupport::ScratchDir dir;
    testsupport::MemoryRegistry registry;
    registry.SetText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir", dir.Path());
    registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Port", "COM2");
    testsupport::ScriptedUi ui;
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    EXPECT_TRUE(LoadSettingsAtStartup(settings, registry, ui));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(settings.m_port, 2);
}

// Registry lines not understood are named in the start-up box, beside the
// key that is missing when that is why the program cannot start.
TEST(Startup, RegistryLinesNotUnderstoodAreNamed)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.File("registry");
    for (const bool withKeys : {true, false}) {
        SCOPED_TRACE(withKeys);
        ASSERT_TRUE(platform::WriteFileAtomically(
            path, std::string(withKeys ? "key\tmachine\tSOFTWARE\\Apps\\Kelmora Dravona\n"
                                         "text\tInstallDir\t" + dir.Path() + "\n"
                                         "key\tuser\tSoftware\\Kelmora\\Dravona\n"
                                       : "\n\n\n") +
                      "text\tPort\tCOM2 with a tab\tinside\n"));
        platform::FileRegistry registry(path);
        CColourSet day;
        CColourSet night;
        CSettings settings(day, night);
        testsupport::ScriptedUi ui;
        EXPECT_EQ(LoadSettingsAtStartup(settings, registry, ui), withKeys);
        ASSERT_EQ(ui.Messages().size(), 1u);
        const std::string lineNamed = "registry has a line that could not be understood (4); it is kept as it is.";
        EXPECT_NE(ui.Messages()[0].text.find(lineNamed), std::string::npos) << ui.Messages()[0].text;
        EXPECT_EQ(ui.Messages()[0].text.find(kMissingKeyText) != std::string::npos, !withKeys)
            << ui.Messages()[0].text;
        EXPECT_EQ(ui.Messages()[0].caption, withKeys ? "Dravona" : "Failure");
    }
}

enum class RegistryFile { Whole, Fifo, Folder };

struct DamageRow {
    const char* label;
    RegistryFile registry;
    const char* config;  // the configuration file's text; null: none
    const char* says;  // in the one box shown; null: no box
    const char* caption;
};

class DamagedFiles : public testing::TestWithParam<DamageRow> {};

// A damaged file is told in one box, saying what is wrong with that file; a
// configuration file is whole again after the exit, so the next start is
// silent and keeps what the damaged one gave.
TEST_P(DamagedFiles, AreToldOnceSayingWhatIsWrong)
{
    const DamageRow& row = GetParam();
    testsupport::ScratchDir dir;
    const std::string registryPath = dir.File("registry");
    if (row.registry == RegistryFile::Whole) {
        platform::FileRegistry registry(registryPath);
        ASSERT_TRUE(registry.SetText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir", dir.Path()));
        ASSERT_TRUE(registry.CreateKey(RegistryRoot::CurrentUser, kUserKey));
    } else {
        ASSERT_TRUE(row.registry == RegistryFile::Fifo ? testsupport::MakeFifo(registryPath)
                                                       : ::mkdir(registryPath.c_str(), 0755) == 0);
    }
    std::filesystem::create_directories(dir.File("Data"));
    const std::string config = dir.File("Data/Dravona.conf");
    if (row.config != nullptr) {
        ASSERT_TRUE(platform::WriteFileAtomically(config, row.config));
    }

    platform::FileRegistry registry(registryPath);
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    testsupport::ScriptedUi ui;
    const bool loaded = LoadSettingsAtStartup(settings, registry, ui);
    EXPECT_EQ(loaded, row.registry == RegistryFile::Whole);
    if (row.says == nullptr) {
        EXPECT_TRUE(ui.Messages().empty()) << ui.Messages()[0].text;
    } else {
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].caption, row.caption);
        EXPECT_NE(ui.Messages()[0].text.find(row.says), std::string::npos) << ui.Messages()[0].text;
        EXPECT_EQ(ui.Messages()[0].text.find(kMissingKeyText), std::string::npos) << ui.Messages()[0].text;
    }
    if (!loaded)
        return;
    char unit[8] = "";
    settings.GetSpeedUnitName(unit);
    const int cycleSeconds = settings.m_cycleSeconds;
    const int colourMode = settings.m_colourMode;

    testsupport::FakeClock clock;
    ASSERT_TRUE(SaveSettingsAtExit(settings, clock, ui));
    CSettings again(day, night);
    testsupport::ScriptedUi nextStart;
    ASSERT_TRUE(LoadSettingsAtStartup(again, registry, nextStart));
    EXPECT_TRUE(nextStart.Messages().empty()) << nextStart.Messages()[0].text;
    char unitAgain[8] = "";
    again.GetSpeedUnitName(unitAgain);
    EXPECT_STREQ(unitAgain, unit);
    EXPECT_EQ(again.m_cycleSeconds, cycleSeconds);
    EXPECT_EQ(again.m_colourMode, colourMode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFiles,
    testing::Values(
        DamageRow{"noConfiguration", RegistryFile::Whole, nullptr, nullptr, nullptr},
        DamageRow{"wholeConfiguration", RegistryFile::Whole,
                  "h\n0\n0 0 0 1 1 1\n1 1 1 1 1 1 1 1 1 1 1 1 12 10 20 30 40 50\n", nullptr, nullptr},
        DamageRow{"emptyConfiguration", RegistryFile::Whole, "", "Dravona.conf is damaged", "Dravona"},
        DamageRow{"configurationCutInLine4", RegistryFile::Whole, "h\n0\n0 0 0 1 1 1\n1 1 1 1 1 1 1 1 1 1 1 1",
                  "Dravona.conf is damaged", "Dravona"},
        DamageRow{"configurationWithLettersInLine3", RegistryFile::Whole, "h\n1\n0 0 x 1 1 1\n",
                  "Dravona.conf is damaged", "Dravona"},
        DamageRow{"registryFifo", RegistryFile::Fifo, nullptr, "registry is not a regular file", "Failure"},
        DamageRow{"registryFolder", RegistryFile::Folder, nullptr, "registry is not a regular file", "Failure"}),
    [](const testing::TestParamInfo<DamageRow>& info) { return std::string(info.param.label); });

}  // namespace
