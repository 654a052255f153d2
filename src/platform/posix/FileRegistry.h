// The registry kept in one text file of the user's configuration folder. The
// file is read whole when the registry is made; every change rewrites it
// atomically, so a power cut leaves the old or the new registry.
#pragma once

#include <optional>
#include <string>

#include "platform/Registry.h"
#include "platform/posix/RegistryTree.h"

namespace platform {

class FileRegistry : public Registry {
public:
    // A file that is missing is an empty registry; lines that cannot be read
    // are skipped, kept for every later write and named in StoreProblems. A
    // file that is there but cannot be read (no permission, not a regular
    // file) is an empty registry that refuses every change, so the file is
    // never replaced.
    explicit FileRegistry(std::string path);

    // $DRAVONA_REGISTRY, else $XDG_CONFIG_HOME/dravona/registry, else
    // $HOME/.config/dravona/registry; empty when none of them is set.
    static std::string DefaultPath();
    const std::string& Path() const { return m_path; }

    bool KeyExists(RegistryRoot root, const std::string& key) override;
    bool CreateKey(RegistryRoot root, const std::string& key) override;
    std::optional<std::string> QueryText(RegistryRoot root, const std::string& key,
                                         const std::string& name) override;
    std::optional<std::uint32_t> QueryNumber(RegistryRoot root, const std::string& key,
                                             const std::string& name) override;
    bool SetText(RegistryRoot root, const std::string& key, const std::string& name,
                 const std::string& value) override;
    bool SetNumber(RegistryRoot root, const std::string& key, const std::string& name,
                   std::uint32_t value) override;
    std::string StoreProblems() const override { return m_problems; }
    bool StoreUnreadable() const override { return m_unreadable; }

    // Changes made between BeginChanges and CommitChanges reach the file in
    // one write, so a cut leaves all of them or none. CommitChanges is false
    // when the file cannot be written; the registry is then as before
    // BeginChanges.
    void BeginChanges();
    bool CommitChanges();

private:
    // Writes the tree; on failure puts back the tree as it was before the change.
    bool Store(const RegistryTree& before);

    std::string m_path;
    RegistryTree m_tree;
    std::optional<RegistryTree> m_beforeChanges;
    bool m_unreadable = false;
    std::string m_problems;
};

}  // namespace platform
