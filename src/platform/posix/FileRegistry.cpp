/*
 * Answers registry queries from a tree in memory and writes that tree back to one text file
 * whenever a change alters it. The constructor reads and parses the file once, so later edits to
 * it by others are not noticed and the next write replaces them. Each setter copies the tree,
 * changes it and hands the copy to Store, which writes the file or puts the copy back. Between
 * BeginChanges and CommitChanges the writes are held back, and one snapshot serves the whole
 * batch.
 */
#include "platform/posix/FileRegistry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/FileIo.h"

namespace platform {

namespace {

// Far above any registry this program writes; a file cut at the limit keeps
// only its whole lines.
constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

// An unset variable and one set to nothing both come back empty, so DefaultPath passes over
// either.
std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

FileRegistry::FileRegistry(std::string path) : m_path(std::move(path))
{
    // Interrupted writes of earlier runs leave their temporaries here.
    RemoveStaleTemporaries(m_path);
    ReadFailure failure = ReadFailure::None;
    std::optional<std::string> text = ReadFileBytes(m_path, kMaxBytes, &failure);
    if (!text) {
        // Copied at once, since building the message below may change errno.
        const int error = errno;
        // A file there that could not be read may hold every setting; a
        // write would replace it with the few values this run sets.
        m_unreadable = failure != ReadFailure::Missing;
        if (m_unreadable)
            m_problems = "The registry file " + m_path +
                         (failure == ReadFailure::NotRegular ? " is not a regular file"
                                                             : std::string(" could not be read (") +
                                                                   std::strerror(error) + ")") +
                         "; it is left as it is.\n";
        return;
    }
    // A read that fills the limit counts as cut, even if the file is exactly that long. With no
    // newline at all, npos + 1 wraps to 0 and the whole text goes.
    if (text->size() == kMaxBytes)
        text->erase(text->find_last_of('\n') + 1);
    m_tree = RegistryTree::Parse(*text);
    const std::vector<std::size_t>& unread = m_tree.UnreadLines();
    if (unread.empty())
        return;
    // Enough to find them in an editor; a file of noise would fill the screen.
    constexpr std::size_t kNamed = 10;
    // With 12 unread lines, the first ten numbers are listed, followed by " and 2 more".
    std::string lines;
    for (std::size_t i = 0; i < unread.size() && i < kNamed; ++i)
        lines += (i == 0 ? "" : ", ") + std::to_string(unread[i]);
    if (unread.size() > kNamed)
        lines += " and " + std::to_string(unread.size() - kNamed) + " more";
    const bool one = unread.size() == 1;
    m_problems = "The registry file " + m_path + (one ? " has a line" : " has lines") +
                 " that could not be understood (" + lines + "); " + (one ? "it is" : "they are") +
                 " kept as " + (one ? "it is" : "they are") + ".\n";
}

std::string FileRegistry::DefaultPath()
{
    std::string path = FromEnvironment("DRAVONA_REGISTRY");
    if (!path.empty())
        return path;
    std::string config = FromEnvironment("XDG_CONFIG_HOME");
    if (config.empty()) {
        const std::string home = FromEnvironment("HOME");
        if (home.empty())
            return {};
        config = home + "/.config";
    }
    return config + "/dravona/registry";
}

bool FileRegistry::KeyExists(RegistryRoot root, const std::string& key)
{
    return m_tree.KeyExists(root, key);
}

bool FileRegistry::CreateKey(RegistryRoot root, const std::string& key)
{
    // The copy must be taken before the tree changes, as Store has no other way back. A false from
    // the tree means nothing to store, which counts as success.
    const RegistryTree before = m_tree;
    if (!m_tree.CreateKey(root, key))
        return true;
    return Store(before);
}

std::optional<std::string> FileRegistry::QueryText(RegistryRoot root, const std::string& key,
                                                   const std::string& name)
{
    return m_tree.Text(root, key, name);
}

std::optional<std::uint32_t> FileRegistry::QueryNumber(RegistryRoot root, const std::string& key,
                                                       const std::string& name)
{
    return m_tree.Number(root, key, name);
}

bool FileRegistry::SetText(RegistryRoot root, const std::string& key, const std::string& name,
                           const std::string& value)
{
    const RegistryTree before = m_tree;
    if (!m_tree.SetText(root, key, name, value))
        return true;
    return Store(before);
}

bool FileRegistry::SetNumber(RegistryRoot root, const std::string& key, const std::string& name,
                             std::uint32_t value)
{
    const RegistryTree before = m_tree;
    if (!m_tree.SetNumber(root, key, name, value))
        return true;
    return Store(before);
}

// Batches do not nest: a second call before CommitChanges moves the point of return to the tree as
// it is then.
void FileRegistry::BeginChanges()
{
    m_beforeChanges = m_tree;
}

bool FileRegistry::CommitChanges()
{
    if (!m_beforeChanges)
        return true;
    const RegistryTree before = std::move(*m_beforeChanges);
    // Moving from the optional leaves it engaged; unless it is reset first, Store would take the
    // batch as still open and return true without writing.
    m_beforeChanges.reset();
    return Store(before);
}

bool FileRegistry::Store(const RegistryTree& before)
{
    // Inside a batch a setter therefore reports success even when the file is unreadable; the
    // refusal comes from CommitChanges, which undoes the whole batch.
    if (m_beforeChanges)
        return true;
    if (m_unreadable) {
        m_tree = before;
        return false;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    // A bare file name has no parent folder, and creating an empty path would set the error and
    // block the write.
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (!error && WriteFileAtomically(m_path, m_tree.Serialize()))
        return true;
    m_tree = before;
    return false;
}

}  // namespace platform
