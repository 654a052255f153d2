/*
 * Exercises a registry kept in a text file: keys and values are set through one instance and
 * looked up through another on the same path, so the answers must come from the file. The format
 * shows in the malformed lines test, with tab separated fields and each value belonging to the key
 * line above it. Other tests cover damaged content, a store that cannot be written and the choice
 * of the default path. The damaged content must survive every rewrite, because each change writes
 * the file anew.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileIo.h"
#include "platform/posix/FileRegistry.h"
#include "platform/posix/RegistryTree.h"
#include "support/TestPaths.h"

namespace {

using platform::FileRegistry;
using platform::RegistryRoot;

// Three levels deep, so tests can also ask for or remove a parent that was never created by
// itself.
constexpr const char* kKey = "Software\\Kelmora\\Dravona";

TEST(FileRegistry, ValuesSurviveIntoANewInstance)
{
    testsupport::ScratchDir dir;
    // Neither folder exists yet; the first change has to create them.
    const std::string path = dir.File("config/dravona/registry");
    {
        FileRegistry registry(path);
        EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, kKey));
        // The largest 32-bit value, which would come back wrong through a signed number.
        ASSERT_TRUE(registry.SetNumber(RegistryRoot::CurrentUser, kKey, "Baud", 4294967295u));
        ASSERT_TRUE(registry.SetText(RegistryRoot::CurrentUser, kKey, "Port", "COM7"));
        // The text holds a tab and a newline, which the file uses to part fields and lines, and a
        // literal "%09". Unless the percent sign is escaped as well, that piece would come back as
        // a tab.
        ASSERT_TRUE(registry.SetText(RegistryRoot::LocalMachine, "SOFTWARE\\Apps\\Kelmora Dravona",
                                     "InstallDir", "/opt/a b\tc%09\nd"));
        // A key without values needs a line of its own in the file, or it would be gone in the
        // next instance.
        ASSERT_TRUE(registry.CreateKey(RegistryRoot::CurrentUser, "Software\\Empty"));
    }
    FileRegistry registry(path);
    EXPECT_EQ(registry.QueryNumber(RegistryRoot::CurrentUser, kKey, "Baud"), 4294967295u);
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kKey, "Port"), "COM7");
    EXPECT_EQ(registry.QueryText(RegistryRoot::LocalMachine, "SOFTWARE\\Apps\\Kelmora Dravona",
                                 "InstallDir"),
              "/opt/a b\tc%09\nd");
    EXPECT_TRUE(registry.KeyExists(RegistryRoot::CurrentUser, "Software\\Empty"));
    // The roots are apart, and a value has one type.
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, kKey));
    EXPECT_FALSE(registry.QueryText(RegistryRoot::CurrentUser, kKey, "Baud").has_value());
    EXPECT_FALSE(registry.QueryNumber(RegistryRoot::CurrentUser, kKey, "Port").has_value());
    EXPECT_FALSE(registry.QueryText(RegistryRoot::CurrentUser, kKey, "Absent").has_value());
}

TEST(FileRegistry, NamesMatchWithoutRegardToCase)
{
    testsupport::ScratchDir dir;
    FileRegistry registry(dir.File("registry"));
    ASSERT_TRUE(registry.SetText(RegistryRoot::CurrentUser, kKey, "TX", "ON"));
    EXPECT_TRUE(registry.KeyExists(RegistryRoot::CurrentUser, "SOFTWARE\\KELMORA\\DRAVONA"));
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, "software\\kelmora\\dravona", "tx"), "ON");
    // Another spelling must change the existing value and not add a second one beside it, or the
    // lookup below could still find "ON".
    ASSERT_TRUE(registry.SetText(RegistryRoot::CurrentUser, "software\\KELMORA\\dravona", "Tx", "OFF"));
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kKey, "TX"), "OFF");

    // A key exists when a key below it does; a mere prefix of a name does not count.
    EXPECT_TRUE(registry.KeyExists(RegistryRoot::CurrentUser, "Software\\kelmora"));
    // Parents are matched by whole name parts: "Kelm" begins "Kelmora" but is no key.
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, "Software\\Kelm"));

    // The file must hold the merged value too, not only the instance that made the change.
    FileRegistry reread(dir.File("registry"));
    EXPECT_EQ(reread.QueryText(RegistryRoot::CurrentUser, kKey, "tX"), "OFF");
}

// Lines that cannot be read (a hand edit, a damaged line) are skipped when
// reading, named once, and written back as they were by every change.
TEST(FileRegistry, MalformedLinesAreSkippedToldAndKept)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.File("registry");
    // Each with its own line end, which is kept too.
    const std::vector<std::string> unread = {
        "text\tOrphan\tbefore any key\r\n",  // line 1
        "garbage without tabs\n",  // 2
        "number\tBaud\t48x0\n",  // 4
        "number\tBaud\t99999999999\n",  // 5
        "number\tBad\t-1\n",  // 6
        "text\tBroken\tvalue%zz\n",  // 8
        "text\tToo\tmany\tfields\n",  // 9
        "key\tnowhere\tSomething\r\r\n",  // 10
        "text\tLost\tunder a bad key\n",  // 11
    };
    ASSERT_TRUE(platform::WriteFileAtomically(
        path, unread[0] + unread[1] + "key\tuser\tSoftware\\Kelmora\\Dravona\r\n" + unread[2] + unread[3] +
                  unread[4] + "text\tPort\tCOM3\r\n" + unread[5] + unread[6] + unread[7] + unread[8] +
                  "# a note of the user's\n" + "key\tmachine\tSOFTWARE\\Apps\\Kelmora Dravona\n" +
                  "text\tInstallDir\t/home/x/.local/share/dravona"));
    FileRegistry registry(path);
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kKey, "Port"), "COM3");
    // 48x0 has a stray letter and 99999999999 exceeds 4294967295. Neither may be stored in part,
    // say as 48 or as a wrapped number.
    EXPECT_FALSE(registry.QueryNumber(RegistryRoot::CurrentUser, kKey, "Baud").has_value());
    EXPECT_FALSE(registry.QueryNumber(RegistryRoot::CurrentUser, kKey, "Bad").has_value());
    EXPECT_FALSE(registry.QueryText(RegistryRoot::CurrentUser, kKey, "Broken").has_value());
    // The key line above "Lost" is unreadable, so the value belongs to no key. It must not fall to
    // the last good key, which is the one asked here.
    EXPECT_FALSE(registry.QueryText(RegistryRoot::CurrentUser, kKey, "Lost").has_value());
    EXPECT_EQ(registry.QueryText(RegistryRoot::LocalMachine, "SOFTWARE\\Apps\\Kelmora Dravona",
                                 "InstallDir"),
              "/home/x/.local/share/dravona");
    // Bad lines do not make the store unreadable; that state is apart from the problems told
    // below.
    EXPECT_FALSE(registry.StoreUnreadable());
    EXPECT_EQ(registry.StoreProblems(), "The registry file " + path +
                                            " has lines that could not be understood (1, 2, 4, 5, 6, 8, 9, 10, 11); "
                                            "they are kept as they are.\n");

    // Two changes, each a write: every line is there once, as it was.
    ASSERT_TRUE(registry.SetNumber(RegistryRoot::CurrentUser, kKey, "Baud", 9600));
    // A second write shows whether kept lines pile up, since one that adds them again would leave
    // each of them twice.
    ASSERT_TRUE(registry.SetText(RegistryRoot::CurrentUser, kKey, "Port", "COM4"));
    const std::string written = platform::ReadFileBytes(path, 1 << 20).value_or("");
    for (const std::string& line : unread) {
        // The newline in front ties the match to the start of a line, so even the first unread
        // line must have something written before it.
        const std::string whole = "\n" + line;
        const std::size_t at = written.find(whole);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << written;
        EXPECT_EQ(written.find(whole, at + 1), std::string::npos) << line << " twice in\n" << written;
    }
    EXPECT_NE(written.find("\n# a note of the user's\n"), std::string::npos) << written;
    // Parsing and serializing must settle at once, or the file would drift with every change.
    EXPECT_EQ(platform::RegistryTree::Parse(written).Serialize(), written) << "read and written again, the same";

    FileRegistry reread(path);
    EXPECT_EQ(reread.QueryNumber(RegistryRoot::CurrentUser, kKey, "Baud"), 9600u);
    EXPECT_EQ(reread.QueryText(RegistryRoot::CurrentUser, kKey, "Port"), "COM4");
    EXPECT_FALSE(reread.QueryText(RegistryRoot::CurrentUser, kKey, "Lost").has_value());
    // The kept lines are still unreadable, so a new instance tells of them again.
    EXPECT_NE(reread.StoreProblems().find("has lines that could not be understood"), std::string::npos);

    // Lines that followed a key that goes stay too.
    platform::RegistryTree tree = platform::RegistryTree::Parse(written);
    // Removing the parent takes kKey with it, and with it the place where most of the unread lines
    // stood. All nine must still be counted and written after another round through the text.
    ASSERT_TRUE(tree.RemoveKey(RegistryRoot::CurrentUser, "Software\\Kelmora"));
    const platform::RegistryTree again = platform::RegistryTree::Parse(tree.Serialize());
    EXPECT_FALSE(again.KeyExists(RegistryRoot::CurrentUser, kKey));
    EXPECT_EQ(again.UnreadLines().size(), unread.size());
    for (const std::string& line : unread)
        EXPECT_NE(again.Serialize().find("\n" + line), std::string::npos) << line;
}

TEST(FileRegistry, BinaryNoiseDoesNotHurt)
{
    testsupport::ScratchDir dir;
    std::string noise;
    // 7919 is odd, so i * 7919 modulo 256 passes through all 256 byte values in each 256 steps,
    // starting 0, 239, 222. Zero bytes, tabs and line ends are thus all in the noise, 16 times
    // each.
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 7919) % 256);
    ASSERT_TRUE(platform::WriteFileAtomically(dir.File("registry"), noise));
    FileRegistry registry(dir.File("registry"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, kKey));
    // Noise in the file must not block later changes.
    EXPECT_TRUE(registry.SetText(RegistryRoot::CurrentUser, kKey, "Port", "COM1"));
}

TEST(FileRegistry, AChangeThatCannotBeStoredIsNotKept)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(platform::WriteFileAtomically(dir.File("plain-file"), "x"));
    // A path that leads through a regular file cannot be created by anyone, so the failure does
    // not depend on the rights of the user running the test.
    FileRegistry registry(dir.File("plain-file/registry"));
    EXPECT_FALSE(registry.SetText(RegistryRoot::CurrentUser, kKey, "Port", "COM1"));
    // The change must be taken back in memory as well, or the program would see a setting that is
    // gone at the next start.
    EXPECT_FALSE(registry.QueryText(RegistryRoot::CurrentUser, kKey, "Port").has_value());
    EXPECT_FALSE(registry.CreateKey(RegistryRoot::LocalMachine, "SOFTWARE\\X"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\X"));
}

// Puts one environment variable back as it was when the scope ends, also when an assertion leaves
// the test early. Later tests in the same process would otherwise see the changed value.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : m_name(name)
    {
        // The value is copied, because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* value = std::getenv(name))
            m_saved = value;
    }
    ~EnvironmentGuard()
    {
        // A variable that was unset is removed again; setting it to an empty text would be a
        // different state.
        if (m_saved)
            setenv(m_name, m_saved->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* m_name;
    // Empty when the variable was not set, which differs from one set to an empty text.
    std::optional<std::string> m_saved;
};

TEST(FileRegistry, DefaultPathFollowsTheEnvironment)
{
    // All three are saved before the first change. The checks then take away one source at a time,
    // from the strongest to none.
    EnvironmentGuard registryVar("DRAVONA_REGISTRY");
    EnvironmentGuard configVar("XDG_CONFIG_HOME");
    EnvironmentGuard homeVar("HOME");
    setenv("DRAVONA_REGISTRY", "/tmp/r", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/home/u", 1);
    // This variable names the file itself, so nothing is appended to it.
    EXPECT_EQ(FileRegistry::DefaultPath(), "/tmp/r");
    unsetenv("DRAVONA_REGISTRY");
    EXPECT_EQ(FileRegistry::DefaultPath(), "/cfg/dravona/registry");
    // An empty XDG_CONFIG_HOME counts as unset; taken as it is, it would give "/dravona/registry".
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(FileRegistry::DefaultPath(), "/home/u/.config/dravona/registry");
    unsetenv("HOME");
    // With no source left the path is empty, not one relative to the current folder.
    EXPECT_EQ(FileRegistry::DefaultPath(), "");
}

}  // namespace
