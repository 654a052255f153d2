// The settings' part of start-up: load them, and without the application's
// registry keys tell the user why the program cannot start.
#pragma once

class CSettings;

namespace platform {
class Clock;
class Registry;
class Ui;
}  // namespace platform

inline constexpr const char* kFailureCaption = "Failure";
inline constexpr const char* kMissingKeyText = "The application's registry key is missing.";

// Loads the settings. False after the "Failure" box has been shown (saying
// what is wrong with a registry file that could not be read); the program
// then ends with exit code 1 before any window opens. Values the load
// had to replace, and a configuration file it could not read, are told in
// one box and start-up goes on.
bool LoadSettingsAtStartup(CSettings& settings, platform::Registry& registry, platform::Ui& ui);

// Saves the settings at a regular exit. The changes of the run are lost when
// that fails, so the user is told; false then.
bool SaveSettingsAtExit(const CSettings& settings, const platform::Clock& clock, platform::Ui& ui);
