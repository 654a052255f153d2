/*
 * Checks whole-file reading and writing on real files in a scratch folder. Writes must replace the
 * target completely, leave no temporary behind and clear away old temporaries of that same target.
 * Reads must return the bytes up to a limit, take regular files only and give a reason when they
 * fail. The tests write their files with the same function that they check, then look at the
 * folder or read the content back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/FileIo.h"
#include "support/Fifo.h"
#include "support/TestPaths.h"

TEST(FileIo, AtomicWriteReplacesWholeAndLeavesNoTemporaries)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.File("a.txt");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first version\n"));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "second"));
    // The second text is shorter than the first, so bytes left over from "first version" would
    // show here. The "?" stands for a failed read, which an empty string could not be told from.
    EXPECT_EQ(platform::ReadFileBytes(path, 1000).value_or("?"), "second");
    EXPECT_EQ(platform::ReadFileBytes(path, 3).value_or("?"), "sec");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // Only a.txt may remain after two writes; a forgotten temporary would make it two or more.
    EXPECT_EQ(files, 1);
}

// The read is sized from the file: every size around its steps, a limit
// below the size, and a file that says it is empty but is not.
TEST(FileIo, ReadsExactlyTheFileUpToTheLimitWhateverItsSize)
{
    testsupport::ScratchDir dir;
    // Sizes one below, at and one above 4096, with limits that fall on, under and over the size. A
    // limit of 0 must still succeed, with no bytes.
    const struct {
        std::size_t size;
        std::size_t limit;
    } cases[] = {{0, 10},        {1, 1},           {4095, 4096},   {4096, 4096},       {4097, 4096},
                 {4097, 100000}, {100000, 100000}, {100000, 99999}, {100000, SIZE_MAX}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, at most " + std::to_string(c.limit));
        std::string bytes(c.size, '\0');
        // The pattern repeats every 251 bytes, which does not divide 4096, so a block read twice
        // or put in the wrong place is noticed: byte 4096 is 80 while byte 0 is 0.
        for (std::size_t i = 0; i < c.size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        const std::string path = dir.File("sized");
        ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
        EXPECT_EQ(platform::ReadFileBytes(path, c.limit).value_or("?"), bytes.substr(0, c.limit));
    }
    // Files under /proc report size 0 yet have content, so a read that trusted the size would
    // return nothing. The first word and the final newline show that both ends arrived.
    const std::string status = platform::ReadFileBytes("/proc/self/status", 1 << 20).value_or("");
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status.size() << " bytes";
    EXPECT_EQ(status.back(), '\n');
}

TEST(FileIo, FailuresAreReportedAndTouchNothing)
{
    testsupport::ScratchDir dir;
    EXPECT_FALSE(platform::WriteFileAtomically(dir.File("no/such/folder/x"), "x"));
    EXPECT_FALSE(platform::WriteFileAtomically("", "x"));
    EXPECT_FALSE(platform::ReadFileBytes(dir.File("missing"), 10).has_value());
    EXPECT_FALSE(platform::ReadFileBytes(dir.Path(), 10).has_value()) << "a folder is not a file";
}

// Opening a fifo for reading normally waits for a writer, which could hang the program on a wrong
// path. The read has to come back at once and name the reason.
TEST(FileIo, OnlyRegularFilesAreReadAndAFifoNeverBlocks)
{
    testsupport::ScratchDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    platform::ReadFailure why = platform::ReadFailure::None;
    std::optional<std::string> bytes;
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking(fifo, [&] { bytes = platform::ReadFileBytes(fifo, 10, &why); }));
    EXPECT_FALSE(bytes.has_value());
    EXPECT_EQ(why, platform::ReadFailure::NotRegular);

    struct Case {
        std::string path;
        platform::ReadFailure why;
    };
    ASSERT_TRUE(platform::WriteFileAtomically(dir.File("plain"), "abc"));
    for (const Case& c : {Case{dir.Path(), platform::ReadFailure::NotRegular},
                          Case{"/dev/null", platform::ReadFailure::NotRegular},
                          Case{dir.File("missing"), platform::ReadFailure::Missing},
                          Case{dir.File("missing/below"), platform::ReadFailure::Missing},
                          Case{dir.File("plain"), platform::ReadFailure::None}}) {
        // Set to a value that none of the cases expects, so the call must write the reason itself,
        // also None on success.
        why = platform::ReadFailure::Unreadable;
        bytes = platform::ReadFileBytes(c.path, 10, &why);
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_EQ(bytes.has_value(), c.why == platform::ReadFailure::None) << c.path;
    }
    EXPECT_EQ(platform::ReadFileBytes(dir.File("plain"), 10).value_or(""), "abc") << "blocking reads again once open";
}

TEST(FileIo, StaleTemporariesOfTheTargetGoAndNothingElse)
{
    testsupport::ScratchDir dir;
    const std::string target = dir.File("Dravona.conf");
    // Creates a file beside the target and, if old is set, moves its times far into the past. Age
    // and name together decide whether it is cleared away.
    const auto make = [&](const std::string& name, bool old) {
        ASSERT_TRUE(platform::WriteFileAtomically(dir.File(name), "x"));
        if (old) {
            const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(name).c_str(), times, 0), 0);
        }
    };
    make("Dravona.conf.a1B2c3", true);  // left by a cut write: goes
    make("Dravona.conf.Zz9yX8", true);  // goes
    make("Dravona.conf.q1w2e3", false);  // a write going on now: stays
    make("Dravona.conf.a1B2c", true);  // not the pattern: stays
    // Seven characters after the last dot, then below six with a hyphen. Only exactly six letters
    // or digits count as a temporary's ending.
    make("Dravona.conf.a1B2c3d", true);
    make("Dravona.conf.a1-2c3", true);
    make("Other.conf.a1B2c3", true);  // another file's: stays
    ASSERT_EQ(::mkdir(dir.File("Dravona.conf.D1r2e3").c_str(), 0755), 0);  // not a file: stays
    ASSERT_EQ(::symlink(dir.File("Other.conf.a1B2c3").c_str(), dir.File("Dravona.conf.L1n2k3").c_str()), 0);
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    // Ages the link itself. Without AT_SYMLINK_NOFOLLOW the file it points to would get the times,
    // and the link would stay merely because it is new.
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("Dravona.conf.L1n2k3").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

    // One ordinary write of the target is enough to set off the clearing.
    ASSERT_TRUE(platform::WriteFileAtomically(target, "settings"));
    // A set, because a directory is listed in no particular order.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.insert(e.path().filename().string());
    // Of all that was made, only the two old files with a matching name are gone, and the target
    // itself has been added.
    EXPECT_EQ(names, (std::set<std::string>{"Dravona.conf", "Dravona.conf.q1w2e3", "Dravona.conf.a1B2c",
                                            "Dravona.conf.a1B2c3d", "Dravona.conf.a1-2c3", "Other.conf.a1B2c3",
                                            "Dravona.conf.D1r2e3", "Dravona.conf.L1n2k3"}));
}
