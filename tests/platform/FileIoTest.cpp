/*
 * Runs the platform's file calls against real files in a scratch folder and checks both the bytes
 * and what is left on disk. Writes are judged by reading back and by listing the folder, since a
 * stray temporary would show up only there. Reads are tried with sizes on both sides of the limit,
 * then with things that are not regular files, where the reason given matters as much as the
 * missing result. The last test fills a folder with lookalike names and uses one ordinary write to
 * trigger the sweep of old temporaries.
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
    // The fallback "?" is never written by the test, so a failed read cannot pass for an empty or
    // short one.
    EXPECT_EQ(platform::ReadFileBytes(path, 1000).value_or("?"), "second");
    // A file longer than the limit is cut, not refused: 3 of the 6 bytes of "second" come back.
    EXPECT_EQ(platform::ReadFileBytes(path, 3).value_or("?"), "sec");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// The read is sized from the file: every size around its steps, a limit
// below the size, and a file that says it is empty but is not.
TEST(FileIo, ReadsExactlyTheFileUpToTheLimitWhateverItsSize)
{
    testsupport::ScratchDir dir;
    // Sizes sit one below, at and one above 4096. With {3, 0} the read must succeed with no bytes,
    // and SIZE_MAX must not overflow when the buffer is sized.
    const struct {
        std::size_t size;
        std::size_t limit;
    } cases[] = {{0, 10},        {1, 1},           {4095, 4096},   {4096, 4096},       {4097, 4096},
                 {4097, 100000}, {100000, 100000}, {100000, 99999}, {100000, SIZE_MAX}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, at most " + std::to_string(c.limit));
        std::string bytes(c.size, '\0');
        // The pattern repeats every 251 bytes, which does not divide 4096: byte 4096 holds 80, not
        // 0. A block read twice, dropped or put in the wrong place therefore changes the
        // comparison.
        for (std::size_t i = 0; i < c.size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        const std::string path = dir.File("sized");
        ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
        EXPECT_EQ(platform::ReadFileBytes(path, c.limit).value_or("?"), bytes.substr(0, c.limit));
    }
    // Files under /proc report size 0 yet have content, so the reader must go on until the end of
    // the file. The closing newline checked below shows that the text was not cut off in the
    // middle of a line.
    const std::string status = platform::ReadFileBytes("/proc/self/status", 1 << 20).value_or("");
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status.size() << " bytes";
    EXPECT_EQ(status.back(), '\n');
}

TEST(FileIo, FailuresAreReportedAndTouchNothing)
{
    testsupport::ScratchDir dir;
    // Missing parent folders are not created by the write; the caller has to make them first.
    EXPECT_FALSE(platform::WriteFileAtomically(dir.File("no/such/folder/x"), "x"));
    EXPECT_FALSE(platform::WriteFileAtomically("", "x"));
    EXPECT_FALSE(platform::ReadFileBytes(dir.File("missing"), 10).has_value());
    EXPECT_FALSE(platform::ReadFileBytes(dir.Path(), 10).has_value()) << "a folder is not a file";
}

TEST(FileIo, OnlyRegularFilesAreReadAndAFifoNeverBlocks)
{
    testsupport::ScratchDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    platform::ReadFailure why = platform::ReadFailure::None;
    std::optional<std::string> bytes;
    // Opening a FIFO for reading normally waits until someone opens it for writing, which would
    // hang the caller.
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
        // Set to a value that none of the cases expects, so each call has to store its own
        // outcome, None on success included.
        why = platform::ReadFailure::Unreadable;
        bytes = platform::ReadFileBytes(c.path, 10, &why);
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_EQ(bytes.has_value(), c.why == platform::ReadFailure::None) << c.path;
    }
    EXPECT_EQ(platform::ReadFileBytes(dir.File("plain"), 10).value_or(""), "abc") << "blocking reads again once open";
}

// Only names of our own making go. A user's files beside a file we write
// (the remembered files' folders, a GPX export's folder) stay, whatever they
// are called, leftovers of the naming of earlier versions among them.
TEST(FileIo, StaleTemporariesOfTheTargetGoAndNothingElse)
{
    testsupport::ScratchDir dir;
    const std::string target = dir.File("Dravona.conf");
    // Access time, then modification time, both a billion seconds after the epoch: old enough that
    // no write can still be going on.
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    struct Case {
        const char* name;
        bool old;
        bool goes;
    };
    // A name goes only if it is a dot, the target's name, a dot, exactly six letters or digits and
    // the suffix, and the file is old. The rows that stay break one condition each, such as five
    // characters (a1B2c), seven (a1B2c3d) or a dash among the six.
    const Case cases[] = {
        {".Dravona.conf.a1B2c3.dravona-tmp", true, true},  // left by a cut write
        {".Dravona.conf.Zz9yX8.dravona-tmp", true, true},
        {".Dravona.conf.q1w2e3.dravona-tmp", false, false},  // a write going on now
        {"Dravona.conf.backup", true, false},  // the user's own
        {"Dravona.conf.a1B2c3", true, false},  // the user's, or an earlier version's: not told apart
        {"Dravona.conf.a1B2c3.dravona-tmp", true, false},
        {".Dravona.conf.a1B2c.dravona-tmp", true, false},
        {".Dravona.conf.a1B2c3d.dravona-tmp", true, false},
        {".Dravona.conf.a1-2c3.dravona-tmp", true, false},
        {".Dravona.conf.a1B2c3.dravona-tmpx", true, false},
        {".Other.conf.a1B2c3.dravona-tmp", true, false},  // another file's
    };
    // Each name is written as a target of its own, so these writes do not sweep the names meant
    // for Dravona.conf. The times are set after the write, which would otherwise leave them at the
    // present.
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::WriteFileAtomically(dir.File(c.name), "x")) << c.name;
        if (c.old) {
            ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(c.name).c_str(), longAgo, 0), 0) << c.name;
        }
    }
    const std::string folder = ".Dravona.conf.D1r2e3.dravona-tmp";  // not a file
    const std::string link = ".Dravona.conf.L1n2k3.dravona-tmp";  // not ours to follow
    // The folder has a fitting name and an old time, so only its kind can keep it.
    ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0755), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(folder).c_str(), longAgo, 0), 0);
    ASSERT_EQ(::symlink(dir.File(cases[0].name).c_str(), dir.File(link).c_str()), 0);
    // Without AT_SYMLINK_NOFOLLOW the time would be set on the file the link points to, and the
    // link would stay for being new instead of for being a link.
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(link).c_str(), longAgo, AT_SYMLINK_NOFOLLOW), 0);

    // This write does the sweep under test. It also removes the file the link points to, but the
    // dangling link is still listed in the folder.
    ASSERT_TRUE(platform::WriteFileAtomically(target, "settings"));
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.insert(e.path().filename().string());
    std::set<std::string> expected{"Dravona.conf", folder, link};
    for (const Case& c : cases) {
        if (!c.goes)
            expected.insert(c.name);
    }
    // Comparing whole sets catches both a file wrongly removed and a leftover, the temporary of
    // this very write included.
    EXPECT_EQ(names, expected);
}
