/*
 * Keeps folders of program-made files small by listing the files a caller's name test accepts,
 * sorting them by name and deleting from the front. Age is taken from the name alone, never from a
 * file time, so names must grow in natural order as files are made. Both removal functions share
 * one listing step and report trouble through error codes, so an unreadable folder looks like an
 * empty one.
 */
#include "platform/FolderCap.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

int CompareNatural(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // Leading zeros carry no value; then the longer run is the larger.
            while (i < a.size() && a[i] == '0')
                ++i;
            while (j < b.size() && b[j] == '0')
                ++j;
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && IsDigit(a[endA]))
                ++endA;
            while (endB < b.size() && IsDigit(b[endB]))
                ++endB;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            // Runs of equal length order as text just as they do by value, so no number is parsed
            // and no run is too long. "x_2" and "x_10" were settled above by lengths 1 and 2.
            const int order = a.substr(i, endA - i).compare(b.substr(j, endB - j));
            if (order != 0)
                return order;
            i = endA;
            j = endB;
            continue;
        }
        // Compared as unsigned, so bytes above 0x7F sort after ASCII whether or not char is
        // signed.
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i == a.size() && j == b.size())
        return a.compare(b);  // equal but for leading zeros: still a strict order
    // The name that ran out first is a prefix, up to leading zeros, and sorts first: "x" before
    // "x_1".
    return i == a.size() ? -1 : 1;
}

namespace {

struct OwnFile {
    std::string name;
    fs::path path;
    std::uint64_t bytes;
};

// The folder's own regular files, oldest first, and the bytes they take.
std::vector<OwnFile> OwnFilesOldestFirst(const std::string& folder, OwnFileName isOwn, std::uint64_t& total)
{
    std::vector<OwnFile> files;
    total = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isOwn(name))
            continue;
        // The entry itself, not what a link points at.
        std::error_code statusError;
        const fs::file_status status = fs::symlink_status(it->path(), statusError);
        if (statusError || !fs::is_regular_file(status))
            continue;
        const std::uintmax_t bytes = fs::file_size(it->path(), statusError);
        if (statusError)
            continue;
        files.push_back({name, it->path(), bytes});
        total += bytes;
    }
    std::sort(files.begin(), files.end(),
              [](const OwnFile& a, const OwnFile& b) { return CompareNatural(a.name, b.name) < 0; });
    return files;
}

}  // namespace

std::uint64_t PruneFolder(const std::string& folder, std::uint64_t capBytes, OwnFileName isOwn,
                          const std::string& keep)
{
    std::uint64_t total = 0;
    const std::vector<OwnFile> files = OwnFilesOldestFirst(folder, isOwn, total);
    const fs::path kept(keep);
    for (const OwnFile& file : files) {
        if (total <= capBytes)
            break;
        // Paths are compared as text, so keep must be spelled as folder joined with the file name.
        // The kept file's bytes still count towards the total.
        if (!keep.empty() && file.path == kept)
            continue;
        std::error_code removeError;
        // Only a successful removal lowers the total. With sizes 40, 30, 50 and a cap of 60, the
        // total goes 120, 80, 50 and the newest file stays.
        if (fs::remove(file.path, removeError))
            total -= file.bytes;
    }
    return total;
}

std::uint64_t FolderCapFromRegistry(Registry& registry, const char* key, const char* value,
                                    std::uint64_t fallback)
{
    constexpr std::uint32_t kMaxMegabytes = 1u << 20;
    const auto megabytes = registry.QueryNumber(RegistryRoot::CurrentUser, key, value);
    if (!megabytes || *megabytes == 0 || *megabytes > kMaxMegabytes)
        return fallback;
    // Widened before the shift to bytes, since 4096 megabytes is already 2^32.
    return std::uint64_t{*megabytes} << 20;
}

bool RemoveOldest(const std::string& folder, OwnFileName isOwn, const std::string& keep)
{
    std::uint64_t total = 0;
    std::vector<OwnFile> files = OwnFilesOldestFirst(folder, isOwn, total);
    // The list ends with the newest file, so a lone file is never removed and the result is false.
    if (!files.empty())
        files.pop_back();
    const fs::path kept(keep);
    for (const OwnFile& file : files) {
        if (!keep.empty() && file.path == kept)
            continue;
        std::error_code removeError;
        if (fs::remove(file.path, removeError))
            return true;
    }
    return false;
}

}  // namespace platform
