/*
 * Keeps two sorted maps of keys, one for each root, and turns them into a tab-separated text and
 * back. Lookups and changes strip the outer backslashes from a key first, then rely on the
 * case-blind map order, in which the keys below a given key stand side by side. Parse fills the
 * maps and also stores the lines it cannot use under the last good key, so Serialize can put them
 * back in place. Removing a key leaves those stored lines alone. Nothing here locks, so callers
 * sharing a tree between threads must do so themselves.
 */
#include "platform/posix/RegistryTree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace platform {

namespace {

char Lower(char c)
{
    // std::tolower is undefined for negative values other than EOF, and a plain char above 127 may
    // be negative, hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    // std::equal below reads prefix.size() characters of text, so a shorter text must be turned
    // away first.
    if (text.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return Lower(a) == Lower(b); });
}

// Tabs and line ends would break the line structure of the file; '%' is
// escaped so that the other three can be.
std::string Escape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    // One pass over the input, so a '%' just written is not escaped again: a field holding the
    // four characters a%09 becomes a%2509 and reads back unchanged.
    for (char c : field) {
        switch (c) {
        case '%': out += "%25"; break;
        case '\t': out += "%09"; break;
        case '\n': out += "%0A"; break;
        case '\r': out += "%0D"; break;
        default: out += c;
        }
    }
    return out;
}

// Accepts exactly the four codes Escape writes, capitals included, so "%0a" or a bare '%' fails.
// After a failure out holds the part decoded so far and must not be used.
bool Unescape(std::string_view field, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // Two characters must follow the '%'. In "%25" i is 0 and 2 < 3 passes; in "%2" 2 >= 2
        // fails.
        if (i + 2 >= field.size())
            return false;
        const std::string_view code = field.substr(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "09")
            out += '\t';
        else if (code == "0A")
            out += '\n';
        else if (code == "0D")
            out += '\r';
        else
            return false;
        i += 2;
    }
    return true;
}

// Gives one field more than there are tabs, empty ones included, so a text value that is empty
// still yields three fields. The views point into line and live no longer than its characters.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

bool ParseNumber(std::string_view text, std::uint32_t& out)
{
    if (text.empty())
        return false;
    // from_chars takes no leading blank or sign for an unsigned type and reports overflow, so
    // 4294967296 fails. Checking end as well refuses trailing characters, as in "12x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Must fold case just as StartsWithNoCase does: the prefix searches in KeyExists and RemoveKey
// count on all keys with one prefix being neighbours in this order.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) {
                                            return static_cast<unsigned char>(Lower(x)) <
                                                   static_cast<unsigned char>(Lower(y));
                                        });
}

// Strips backslashes at both ends but leaves inner ones, so "\A\B\" becomes "A\B". An empty result
// stands for the root itself.
std::string RegistryTree::Normalise(const std::string& key)
{
    std::size_t first = key.find_first_not_of('\\');
    if (first == std::string::npos)
        return {};
    std::size_t last = key.find_last_not_of('\\');
    return key.substr(first, last - first + 1);
}

bool RegistryTree::KeyExists(RegistryRoot root, const std::string& key) const
{
    const std::string name = Normalise(key);
    if (name.empty())
        return true;
    const Keys& keys = KeysOf(root);
    if (keys.count(name) != 0)
        return true;
    // The closing backslash keeps "Soft" from matching "Software\X". The search starts at the
    // prefix, not just after name, because a key such as "A B" sorts between "A" and "A\B".
    const std::string prefix = name + '\\';
    const auto below = keys.lower_bound(prefix);
    return below != keys.end() && StartsWithNoCase(below->first, prefix);
}

bool RegistryTree::CreateKey(RegistryRoot root, const std::string& key)
{
    const std::string name = Normalise(key);
    // A key that exists only through a key below it also counts as present, so no entry of its own
    // is added for it.
    if (KeyExists(root, name))
        return false;
    KeysOf(root).emplace(name, Values{});
    return true;
}

// Needs an entry for the key itself; one implied by a deeper key gives null. The pointer leads
// into the map, so it must not be used after that value is removed.
const RegistryValue* RegistryTree::Find(RegistryRoot root, const std::string& key,
                                        const std::string& name) const
{
    const Keys& keys = KeysOf(root);
    const auto k = keys.find(Normalise(key));
    if (k == keys.end())
        return nullptr;
    const auto v = k->second.find(name);
    return v == k->second.end() ? nullptr : &v->second;
}

bool RegistryTree::Set(RegistryRoot root, const std::string& key, const std::string& name,
                       const RegistryValue& value)
{
    // operator[] adds the key when it is missing, so the lookup of the value below needs no
    // separate case.
    Values& values = KeysOf(root)[Normalise(key)];
    const auto found = values.find(name);
    if (found != values.end()) {
        RegistryValue& old = found->second;
        // Only the member that the type uses is compared. A change of type counts as a change even
        // when text and number look alike, such as "5" and 5.
        if (old.isNumber == value.isNumber &&
            (value.isNumber ? old.number == value.number : old.text == value.text))
            return false;
        old = value;
        return true;
    }
    values.emplace(name, value);
    return true;
}

std::optional<std::string> RegistryTree::Text(RegistryRoot root, const std::string& key,
                                              const std::string& name) const
{
    const RegistryValue* value = Find(root, key, name);
    if (value == nullptr || value->isNumber)
        return std::nullopt;
    return value->text;
}

std::optional<std::uint32_t> RegistryTree::Number(RegistryRoot root, const std::string& key,
                                                  const std::string& name) const
{
    const RegistryValue* value = Find(root, key, name);
    if (value == nullptr || !value->isNumber)
        return std::nullopt;
    return value->number;
}

bool RegistryTree::SetText(RegistryRoot root, const std::string& key, const std::string& name,
                           const std::string& value)
{
    RegistryValue stored;
    stored.text = value;
    return Set(root, key, name, stored);
}

bool RegistryTree::SetNumber(RegistryRoot root, const std::string& key, const std::string& name,
                             std::uint32_t value)
{
    RegistryValue stored;
    stored.isNumber = true;
    stored.number = value;
    return Set(root, key, name, stored);
}

bool RegistryTree::RemoveKey(RegistryRoot root, const std::string& key)
{
    const std::string name = Normalise(key);
    Keys& keys = KeysOf(root);
    const std::string prefix = name + '\\';
    bool removed = keys.erase(name) != 0;
    // The keys below form one run starting at the prefix, so the loop can stop at the first
    // mismatch. erase returns the next iterator, as the erased one is no longer valid.
    for (auto it = keys.lower_bound(prefix); it != keys.end() && StartsWithNoCase(it->first, prefix);) {
        it = keys.erase(it);
        removed = true;
    }
    return removed;
}

namespace {

// Parse drops a line equal to this and Serialize writes it afresh, so it does not pile up.
// Changing the text would make Parse keep the old header as an ordinary comment.
constexpr std::string_view kHeader = "# Dravona registry: one key or value a line, fields separated by tabs.";

void AppendLines(std::string& out, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
}

}  // namespace

std::string RegistryTree::Serialize() const
{
    std::string out(kHeader);
    out += '\n';
    AppendLines(out, m_keptFirst);
    // Lines that followed a key since removed keep their place before the keys.
    for (const auto& [keys, kept] : {std::pair{&m_machine, &m_keptMachine}, std::pair{&m_user, &m_keptUser}}) {
        for (const auto& [key, lines] : *kept) {
            if (keys->count(key) == 0)
                AppendLines(out, lines);
        }
    }
    // A key line comes before its values because Parse assigns each value to the key line last
    // read. Names, keys and texts go through Escape; digits need none.
    const auto write = [&out](const char* rootName, const Keys& keys, const KeptLines& kept) {
        for (const auto& [key, values] : keys) {
            out += "key\t";
            out += rootName;
            out += '\t';
            out += Escape(key);
            out += '\n';
            for (const auto& [name, value] : values) {
                out += value.isNumber ? "number\t" : "text\t";
                out += Escape(name);
                out += '\t';
                out += value.isNumber ? std::to_string(value.number) : Escape(value.text);
                out += '\n';
            }
            // Kept lines follow the values: an unreadable key line among them ends the key for
            // Parse, and values written after it would be lost to this key.
            if (const auto found = kept.find(key); found != kept.end())
                AppendLines(out, found->second);
        }
    };
    write("machine", m_machine, m_keptMachine);
    write("user", m_user, m_keptUser);
    return out;
}

RegistryTree RegistryTree::Parse(std::string_view text)
{
    RegistryTree tree;
    Values* current = nullptr;  // values before any good key line have nowhere to go
    std::vector<std::string>* kept = &tree.m_keptFirst;  // the lines after the last good key line
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Kept lines keep their CR too: written back, they read as before.
        const std::string_view whole = text.substr(start, end - start);
        std::string_view line = whole;
        // For a last line without a line end, end is text.size(), so start passes the size and the
        // loop stops.
        start = end + 1;
        // Counted before blank lines and comments are skipped, so the number matches the line's
        // place in the text.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line == kHeader)
            continue;
        if (line.front() == '#') {
            kept->emplace_back(whole);
            continue;
        }
        const auto unread = [&] {
            kept->emplace_back(whole);
            tree.m_unreadLines.push_back(number);
        };

        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() != 3) {
            unread();
            continue;
        }
        std::string first;
        std::string second;
        if (fields[0] == "key") {
            // Cleared before the checks, so values under an unreadable key line are kept as unread
            // instead of landing in the key before it. kept still points at that earlier key,
            // which preserves their order.
            current = nullptr;
            const bool machine = fields[1] == "machine";
            if (!Unescape(fields[2], second) || Normalise(second).empty() || (!machine && fields[1] != "user")) {
                unread();
                continue;
            }
            const RegistryRoot root = machine ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
            const std::string key = Normalise(second);
            // A key line that appears twice adds to the same entry, and a repeated value name
            // takes the later value. Inserting into a std::map does not move its other elements,
            // so both pointers stay good.
            current = &tree.KeysOf(root)[key];
            kept = &tree.KeptOf(root)[key];
            continue;
        }
        if (current == nullptr || !Unescape(fields[1], first)) {
            unread();
            continue;
        }
        // Filled completely before it is stored, so a line that fails halfway leaves the tree's
        // values untouched.
        RegistryValue value;
        if (fields[0] == "number") {
            value.isNumber = true;
            if (!ParseNumber(fields[2], value.number)) {
                unread();
                continue;
            }
        } else if (fields[0] != "text" || !Unescape(fields[2], value.text)) {
            unread();
            continue;
        }
        (*current)[first] = value;
    }
    // A key with nothing kept after it needs no entry.
    for (KeptLines* keptLines : {&tree.m_keptMachine, &tree.m_keptUser})
        std::erase_if(*keptLines, [](const auto& entry) { return entry.second.empty(); });
    return tree;
}

}  // namespace platform
