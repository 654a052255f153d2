// The keys and values of the registry held in memory, with the platform's
// rules: key and value names compare without regard to case, a key exists
// when it or any key below it was created, values are text or 32-bit numbers.
// Both the file-backed registry and the test double keep their data here.
#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegistryValue {
    bool isNumber = false;
    std::string text;
    std::uint32_t number = 0;
};

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class RegistryTree {
public:
    bool KeyExists(RegistryRoot root, const std::string& key) const;
    // True when the key was not there before.
    bool CreateKey(RegistryRoot root, const std::string& key);
    // Empty when the key or the value is missing or has the other type.
    std::optional<std::string> Text(RegistryRoot root, const std::string& key,
                                    const std::string& name) const;
    std::optional<std::uint32_t> Number(RegistryRoot root, const std::string& key,
                                        const std::string& name) const;
    // True when the stored value changed (the key is created when missing).
    bool SetText(RegistryRoot root, const std::string& key, const std::string& name,
                 const std::string& value);
    bool SetNumber(RegistryRoot root, const std::string& key, const std::string& name,
                   std::uint32_t value);
    // Removes the key, the keys below it and their values; true when anything went.
    bool RemoveKey(RegistryRoot root, const std::string& key);

    // One line a key or value. Parse skips any line it cannot read but keeps
    // it, with the comments, and Serialize writes it back as it was, after the
    // values of the key it followed (lines before any key, or whose key has
    // gone, first): a hand edit or a damaged line is never lost by a write.
    std::string Serialize() const;
    static RegistryTree Parse(std::string_view text);
    // The numbers (from 1) of the lines Parse could not read.
    const std::vector<std::size_t>& UnreadLines() const { return m_unreadLines; }

private:
    const RegistryValue* Find(RegistryRoot root, const std::string& key,
                              const std::string& name) const;
    bool Set(RegistryRoot root, const std::string& key, const std::string& name,
             const RegistryValue& value);

    using Values = std::map<std::string, RegistryValue, CaseInsensitiveLess>;
    using Keys = std::map<std::string, Values, CaseInsensitiveLess>;

    static std::string Normalise(const std::string& key);
    Keys& KeysOf(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? m_machine : m_user; }
    const Keys& KeysOf(RegistryRoot root) const
    {
        return root == RegistryRoot::LocalMachine ? m_machine : m_user;
    }

    using KeptLines = std::map<std::string, std::vector<std::string>, CaseInsensitiveLess>;
    KeptLines& KeptOf(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? m_keptMachine : m_keptUser; }

    Keys m_machine;
    Keys m_user;
    std::vector<std::string> m_keptFirst;
    KeptLines m_keptMachine;
    KeptLines m_keptUser;
    std::vector<std::size_t> m_unreadLines;
};

}  // namespace platform
