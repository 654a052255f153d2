/*
 * Lays out small power-supply trees in a scratch directory, one subdirectory per supply with a
 * type file and one attribute file, and checks what a reader given that root reports. A new reader
 * is constructed for each read, so a rewritten file is picked up without depending on anything
 * kept from an earlier one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/SysfsPower.h"
#include "support/TestPaths.h"

namespace {

void Supply(const std::string& root, const std::string& name, const std::string& type,
            const std::string& attribute, const std::string& value)
{
    std::filesystem::create_directories(root + "/" + name);
    std::ofstream(root + "/" + name + "/type") << type << "\n";
    std::ofstream(root + "/" + name + "/" + attribute) << value << "\n";
}

}  // namespace

TEST(SysfsPower, ReadsBatteryAndMains)
{
    testsupport::ScratchDir dir;
    Supply(dir.Path(), "BAT0", "Battery", "capacity", "64");
    Supply(dir.Path(), "AC", "Mains", "online", "0");
    platform::PowerReading r;
    ASSERT_TRUE(platform::SysfsPower(dir.Path()).Read(r));
    EXPECT_EQ(r.batteryPercent, 64);
    EXPECT_EQ(r.acLineStatus & 1, 0);

    Supply(dir.Path(), "AC", "Mains", "online", "1");
    ASSERT_TRUE(platform::SysfsPower(dir.Path()).Read(r));
    EXPECT_EQ(r.acLineStatus & 1, 1);
}

TEST(SysfsPower, NoBatteryOrGarbageFails)
{
    testsupport::ScratchDir dir;
    platform::PowerReading r;
    EXPECT_FALSE(platform::SysfsPower(dir.Path() + "/missing").Read(r));
    Supply(dir.Path(), "AC", "Mains", "online", "1");
    EXPECT_FALSE(platform::SysfsPower(dir.Path()).Read(r)) << "a desktop has mains but no battery";
    Supply(dir.Path(), "BAT0", "Battery", "capacity", "lots");
    EXPECT_FALSE(platform::SysfsPower(dir.Path()).Read(r));
    // A number above 100 is clamped and the read succeeds, so 250 comes back as 100, whereas text
    // that is no number fails the read.
    Supply(dir.Path(), "BAT0", "Battery", "capacity", "250");
    ASSERT_TRUE(platform::SysfsPower(dir.Path()).Read(r));
    EXPECT_EQ(r.batteryPercent, 100);
}
