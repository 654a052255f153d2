/*
 * Runs the startup load against an in-memory registry and a scripted user interface, so neither
 * the real registry nor a real message box is involved. An empty registry must give false and a
 * single error box, and a registry with the install folder and a user value must load without a
 * word.
 */
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/Startup.h"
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
    // The text COM2 arrives as the number 2, which shows that the user key was read as well as the
    // machine key.
    EXPECT_EQ(settings.m_port, 2);
}

}  // namespace
