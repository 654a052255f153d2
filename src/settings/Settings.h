// Every user choice, the unit system and the data files last used; loaded from
// the configuration file and the registry, written back at a regular exit.
#pragma once

#include <atomic>
#include <string>

#include "settings/ColourFile.h"
#include "settings/ColourSet.h"

namespace platform {
class Registry;
class Clock;
}  // namespace platform

inline constexpr int kPathChars = 260;  // 259 characters and the terminator

// The caption of the program's message boxes where no other is named.
inline constexpr const char* kAppCaption = "Dravona";

// The registry keys and the configuration file's place under InstallDir.
inline constexpr const char* kMachineKey = "SOFTWARE\\Apps\\Kelmora Dravona";
inline constexpr const char* kUserKey = "Software\\Kelmora\\Dravona";
// The registry value beside Port that chooses the satellite systems, and its two texts.
inline constexpr const char* kTalkersValue = "Talkers";
inline constexpr const char* kTalkersAll = "ALL";
inline constexpr const char* kTalkersGps = "GPS";
inline constexpr const char* kConfigSuffix = "/Data/Dravona.conf";

// Stores a chosen file as one of the remembered paths; false (member
// unchanged) when the path does not fit or would not stay one line.
bool RememberPath(char (&member)[kPathChars], const char* path);

class CSettings {
public:
    // Both colour sets are referenced for the colour accessors and LoadColours.
    CSettings(CColourSet& daySet, CColourSet& nightSet);
    virtual ~CSettings() = default;

    enum class LoadResult { Loaded, MissingRegistryKey };

    // Fills every member from the registry and the configuration file. The
    // caller shows the "Failure" box and ends the process on MissingRegistryKey,
    // which also stands for an InstallDir that is absent or too long for a path.
    LoadResult Load(platform::Registry& registry);
    // Writes the configuration file; false when it could not be written, and
    // false without writing when the load found a file there that could not
    // be read: that file may hold the user's settings, defaults must not
    // replace it.
    bool Save(const platform::Clock& clock) const;
    // What the last Load found wrong, one sentence a line (values out of
    // range that got their defaults, a configuration file that could not be
    // read or was damaged); empty when nothing was.
    const std::string& LoadProblems() const { return m_loadProblems; }
    bool ConfigFileKept() const { return m_keepConfigFile; }

    void SetUnits(int units);
    void GetSpeedUnitName(char* dest) const;  // at least 8 characters
    void GetDistanceUnitName(char* dest) const;
    void SetNight(int v);

    Colour GetBackgroundColour() const;
    Colour GetLinesColour() const;
    Colour GetTextColour() const;
    Colour GetTicksColour() const;
    Colour GetGraphsColour() const;
    Colour GetHands1Colour() const;
    Colour GetHands2Colour() const;

    int NextUpperScreen(int current) const;
    int PrevUpperScreen(int current) const;
    int NextLowerScreen(int current) const;
    int PrevLowerScreen(int current) const;

    CColourSet& DaySet() { return m_daySet; }
    CColourSet& NightSet() { return m_nightSet; }

    // The defaults are those of SetDefaults, which the constructor applies.
    int m_colourMode;
    bool m_economy;
    bool m_performance;
    int m_units;
    // Changed by the Car Setup window while the alarm monitor reads it.
    std::atomic<double> m_speedFactor;
    double m_distFactor;
    double m_ringMetres;
    int m_upperScreens[5];
    int m_lowerScreens[6];  // the fourth flag is reserved: no lower screen uses it
    int m_cycleOn;
    int m_cycleSeconds;
    double m_greenEnd;
    double m_yellowStart;
    double m_yellowEnd;
    double m_redStart;
    double m_dialTop;
    // Written by the GPS worker after a successful auto-detect, read by the
    // user-interface thread: atomics keep each a whole value.
    std::atomic<int> m_baud;
    std::atomic<int> m_port;
    std::atomic<bool> m_txOn;
    // Fixes and satellites from every satellite system, or from the GP talker
    // alone as older receivers send them (registry value "Talkers": ALL or GPS).
    std::atomic<bool> m_allSystems;
    char m_lastColourFile[kPathChars];
    char m_lastSetupFile[kPathChars];
    char m_lastAlarmFile[kPathChars];
    char m_lastWaypointFile[kPathChars];
    char m_lastTrakFile[kPathChars];
    char m_lastRouteFile[kPathChars];
    char m_configPath[kPathChars];
    int m_night;

private:
    // The default of every member; the configuration path has none.
    void SetDefaults();
    // Every member but the configuration path zero; SetDefaults starts from it.
    void Clear();
    bool ReadRegistryUserValues(platform::Registry& registry);
    const CColourSet& SetInUse() const { return m_night == 0 ? m_daySet : m_nightSet; }
    // The step of the four stepping operations over one kind's flags.
    int StepScreen(const int* flags, const int (&flagOfScreen)[5], int current, int step) const;

    CColourSet& m_daySet;
    CColourSet& m_nightSet;
    std::string m_loadProblems;
    bool m_keepConfigFile = false;
};
