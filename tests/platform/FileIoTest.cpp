#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileIo.h"
#include "support/TestPaths.h"

TEST(FileIo, AtomicWriteReplacesWholeAndLeavesNoTemporaries)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.File("a.txt");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first version\n"));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "second"));
    EXPECT_EQ(platform::ReadFileBytes(path, 1000).value_or("?"), "second");
    EXPECT_EQ(platform::ReadFileBytes(path, 3).value_or("?"), "sec");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileIo, FailuresAreReportedAndTouchNothing)
{
    testsupport::ScratchDir dir;
    EXPECT_FALSE(platform::WriteFileAtomically(dir.File("no/such/folder/x"), "x"));
    EXPECT_FALSE(platform::WriteFileAtomically("", "x"));
    EXPECT_FALSE(platform::ReadFileBytes(dir.File("missing"), 10).has_value());
    EXPECT_FALSE(platform::ReadFileBytes(dir.Path(), 10).has_value()) << "a folder is not a file";
}
