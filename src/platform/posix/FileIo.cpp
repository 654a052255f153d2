#include "platform/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary is ".<target>.XXXXXX.dravona-tmp": hidden, and with an ending
// of our own, so that no file of the user's is ever taken for one.
constexpr const char* kTempEnding = ".dravona-tmp";
constexpr std::size_t kTempRandomChars = 6;  // mkstemps' XXXXXX

// Older than this, a temporary belongs to a write that will never finish.
constexpr std::time_t kStaleSeconds = 60;

std::string TemporaryPattern(const std::string& path)
{
    const std::string name = NameOf(path);
    return path.substr(0, path.size() - name.size()) + "." + name + "." + std::string(kTempRandomChars, 'X') +
           kTempEnding;
}

bool IsTemporaryName(std::string_view entry, const std::string& target)
{
    const std::string_view ending(kTempEnding);
    if (entry.size() != 1 + target.size() + 1 + kTempRandomChars + ending.size() || entry[0] != '.' ||
        entry.substr(1, target.size()) != target || entry[1 + target.size()] != '.' || !entry.ends_with(ending))
        return false;
    for (const char c : entry.substr(target.size() + 2, kTempRandomChars)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void Fail(ReadFailure* why, ReadFailure failure)
{
    if (why != nullptr)
        *why = failure;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path)
{
    const std::string target = NameOf(path);
    if (target.empty())
        return;
    const std::string folder = FolderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, target))
            continue;
        struct stat st {};
        // lstat: a link of that name is not ours to follow or remove.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < kStaleSeconds)
            continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return false;
    std::string temp = TemporaryPattern(path);
    const int fd = ::mkstemps(temp.data(), static_cast<int>(std::string_view(kTempEnding).size()));
    if (fd < 0)
        return false;
    // mkstemps creates 0600; data files are the user's own, readable like any other.
    ::fchmod(fd, 0644);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    RemoveStaleTemporaries(path);
    return true;
}

int OpenRegularFile(const std::string& path, ReadFailure* why)
{
    Fail(why, ReadFailure::None);
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never
    // come; O_NOCTTY keeps a terminal named here from becoming ours.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Fail(why, errno == ENOENT ? ReadFailure::Missing : ReadFailure::Unreadable);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(why, ReadFailure::NotRegular);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        Fail(why, ReadFailure::Unreadable);
        return -1;
    }
    return fd;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes, ReadFailure* why)
{
    const int fd = OpenRegularFile(path, why);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        Fail(why, ReadFailure::Unreadable);
        return std::nullopt;
    }
    // Read straight into place, sized from the file (one byte more, so the
    // end is seen without another round); a file that grows meanwhile is read
    // on, up to maxBytes.
    constexpr std::size_t kStep = 4096;
    std::string out;
    std::size_t size = 0;
    out.resize(std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1, maxBytes));
    bool failed = false;
    while (size < maxBytes) {
        if (size == out.size())
            out.resize(std::min(maxBytes, std::max(out.size() * 2, kStep)));
        const ssize_t n = ::read(fd, out.data() + size, out.size() - size);
        if (n < 0 && errno == EINTR)
            continue;
        failed = n < 0;  // a folder, or a device that went away
        if (n <= 0)
            break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(size);
    if (failed) {
        Fail(why, ReadFailure::Unreadable);
        return std::nullopt;
    }
    return out;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would otherwise be retried for ever.
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SyncFolder(const std::string& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace platform
