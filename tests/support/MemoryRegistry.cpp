/*
 * Passes registry calls through to an in-memory tree that holds the keys and values. CreateKey,
 * SetText and SetNumber first look at one shared failure switch, and once past it they add to a
 * shared write counter. The queries consult neither, so stored values stay readable while writes
 * are failing.
 */
#include "support/MemoryRegistry.h"

namespace testsupport {

using platform::RegistryRoot;

bool MemoryRegistry::KeyExists(RegistryRoot root, const std::string& key)
{
    return m_tree.KeyExists(root, key);
}

bool MemoryRegistry::CreateKey(RegistryRoot root, const std::string& key)
{
    // Tested before the tree is touched, so a refused call leaves no key behind and is not
    // counted.
    if (m_failWrites)
        return false;
    m_tree.CreateKey(root, key);
    // Counts calls rather than changes: creating the same key twice adds two.
    ++m_writes;
    return true;
}

std::optional<std::string> MemoryRegistry::QueryText(RegistryRoot root, const std::string& key,
                                                     const std::string& name)
{
    return m_tree.Text(root, key, name);
}

std::optional<std::uint32_t> MemoryRegistry::QueryNumber(RegistryRoot root, const std::string& key,
                                                         const std::string& name)
{
    return m_tree.Number(root, key, name);
}

bool MemoryRegistry::SetText(RegistryRoot root, const std::string& key, const std::string& name,
                             const std::string& value)
{
    if (m_failWrites)
        return false;
    m_tree.SetText(root, key, name, value);
    ++m_writes;
    return true;
}

bool MemoryRegistry::SetNumber(RegistryRoot root, const std::string& key, const std::string& name,
                               std::uint32_t value)
{
    if (m_failWrites)
        return false;
    m_tree.SetNumber(root, key, name, value);
    ++m_writes;
    return true;
}

}  // namespace testsupport
