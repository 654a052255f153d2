// Every user choice, the unit system and the data files last used; loaded from
// the configuration file and the registry, written back at a regular exit.
#pragma once

#include <atomic>

#include "app/ColourSet.h"

namespace platform {
class Registry;
class Clock;
}  // namespace platform

inline constexpr int kPathChars = 260;  // 259 characters and the terminator

// The registry keys and the configuration file's place under InstallDir.
inline constexpr const char* kMachineKey = "SOFTWARE\\Apps\\Kelmora Dravona";
inline constexpr const char* kUserKey = "Software\\Kelmora\\Dravona";
inline constexpr const char* kConfigSuffix = "/Data/Dravona.conf";

class CSettings {
public:
    // Both colour sets are referenced for the colour accessors and LoadColours.
    CSettings(CColourSet& daySet, CColourSet& nightSet);
    virtual ~CSettings() = default;

    enum class LoadResult { Loaded, MissingRegistryKey };

    // Fills every member from the registry and the configuration file. The
    // caller shows the "Failure" box and ends the process on MissingRegistryKey.
    LoadResult Load(platform::Registry& registry);
    // Writes the configuration file; false when it could not be written.
    bool Save(const platform::Clock& clock) const;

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

    int m_colourMode = 2;
    bool m_economy = false;
    bool m_performance = false;
    int m_units = 1;
    double m_speedFactor = 2.2369501918184787;
    double m_distFactor = 0.0006213750532829108;
    double m_ringMetres = 1609.334;
    int m_upperScreens[5] = {1, 1, 1, 1, 1};
    int m_lowerScreens[6] = {1, 1, 1, 1, 1, 1};
    int m_cycleOn = 0;
    int m_cycleSeconds = 30;
    double m_greenEnd = 13.411117;
    double m_yellowStart = 22.351861;
    double m_yellowEnd = 31.292606;
    double m_redStart = 44.703722;
    double m_dialTop = 62.585211;
    // Written by the GPS worker after a successful auto-detect, read by the
    // user-interface thread: atomics keep each a whole value.
    std::atomic<int> m_baud{0};
    std::atomic<int> m_port{0};
    std::atomic<bool> m_txOn{true};
    char m_lastColourFile[kPathChars] = "";
    char m_lastSetupFile[kPathChars] = "";
    char m_lastAlarmFile[kPathChars] = "";
    char m_lastWaypointFile[kPathChars] = "";
    char m_lastTrakFile[kPathChars] = "";
    char m_lastRouteFile[kPathChars] = "";
    char m_configPath[kPathChars] = "";
    int m_night = 0;

private:
    CColourSet& m_daySet;
    CColourSet& m_nightSet;
};

// Reads a colours file into the two sets; false (sets unchanged) when it does
// not open, and the caller shows "Colours not found".
bool LoadColours(const char* path, CColourSet& daySet, CColourSet& nightSet);
// Writes both sets in the colours file format, atomically.
bool SaveColours(const char* path, const CColourSet& daySet, const CColourSet& nightSet);
