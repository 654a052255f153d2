// A registry held in memory for tests, with the platform's rules on names and
// types. Writes can be made to fail to exercise the callers' error paths.
#pragma once

#include "platform/Registry.h"
#include "platform/posix/RegistryTree.h"

namespace testsupport {

class MemoryRegistry : public platform::Registry {
public:
    bool KeyExists(platform::RegistryRoot root, const std::string& key) override;
    bool CreateKey(platform::RegistryRoot root, const std::string& key) override;
    std::optional<std::string> QueryText(platform::RegistryRoot root, const std::string& key,
                                         const std::string& name) override;
    std::optional<std::uint32_t> QueryNumber(platform::RegistryRoot root, const std::string& key,
                                             const std::string& name) override;
    bool SetText(platform::RegistryRoot root, const std::string& key, const std::string& name,
                 const std::string& value) override;
    bool SetNumber(platform::RegistryRoot root, const std::string& key, const std::string& name,
                   std::uint32_t value) override;

    void RemoveKey(platform::RegistryRoot root, const std::string& key) { m_tree.RemoveKey(root, key); }
    // While set, CreateKey and the Set calls store nothing and return false.
    void FailWrites(bool fail) { m_failWrites = fail; }
    // How many CreateKey/Set calls succeeded.
    int WriteCount() const { return m_writes; }

private:
    platform::RegistryTree m_tree;
    bool m_failWrites = false;
    int m_writes = 0;
};

}  // namespace testsupport
