// The registry service: keys under two roots holding text and 32-bit values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

class Registry {
public:
    virtual ~Registry() = default;

    virtual bool KeyExists(RegistryRoot root, const std::string& key) = 0;
    // Creates the key (and nothing else) when missing; false when it cannot be stored.
    virtual bool CreateKey(RegistryRoot root, const std::string& key) = 0;

    // Empty when the key or the value is missing or has another type.
    virtual std::optional<std::string> QueryText(RegistryRoot root, const std::string& key,
                                                 const std::string& name) = 0;
    virtual std::optional<std::uint32_t> QueryNumber(RegistryRoot root, const std::string& key,
                                                     const std::string& name) = 0;

    // Create the key when missing. False when the value could not be stored.
    virtual bool SetText(RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string& value) = 0;
    virtual bool SetNumber(RegistryRoot root, const std::string& key, const std::string& name,
                           std::uint32_t value) = 0;

    // What the user is to be told about the store itself, one sentence a
    // line; empty when nothing.
    virtual std::string StoreProblems() const { return {}; }
    // The store is there but could not be read at all, so every key seems
    // missing; StoreProblems says why.
    virtual bool StoreUnreadable() const { return false; }
};

}  // namespace platform
