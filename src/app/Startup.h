// The settings' part of start-up: load them, and without the application's
// registry keys tell the user why the program cannot start.
#pragma once

class CSettings;

namespace platform {
class Registry;
class Ui;
}  // namespace platform

inline constexpr const char* kFailureCaption = "Failure";
inline constexpr const char* kMissingKeyText = "The application's registry key is missing.";

// Loads the settings. False after the "Failure" box has been shown; the
// program then ends with exit code 1 before any window opens.
bool LoadSettingsAtStartup(CSettings& settings, platform::Registry& registry, platform::Ui& ui);
