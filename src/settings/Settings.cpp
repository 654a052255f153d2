/*
 * Holds the program's settings and moves them to and from storage. Load lays three layers over
 * each other: built-in defaults, then the configuration file, then the per-user registry values;
 * last it derives the unit factors from the unit number. Save declines to write after a load that
 * met an unreadable file. The colour getters follow m_night, which SetNight works out from the
 * colour mode, and the four screen steppers share one search over the selection flags.
 */
#include "settings/Settings.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Registry.h"
#include "settings/ConfigFile.h"
#include "settings/ScanCursor.h"

namespace {

// The factors multiply metres per second and metres: with the kph row, 20 m/s gives 72 and 5000 m
// gives 5 km.
struct UnitSystem {
    const char* speedName;
    const char* distanceName;
    double speedFactor;
    double distFactor;
    double ringMetres;
};

constexpr UnitSystem kUnitSystems[] = {
    {"kph", "km", 3.6, 0.001, 2000.0},
    {"mph", "miles", 2.2369501918184787, 0.0006213750532829108, 1609.334},
    {"m/s", "m", 1.0, 1.0, 2000.0},
    {"kts", "nm", 1.9438444924406046, 0.0005399568034557236, 1852.0},
};

// The unit number is the row index, so the order of the rows must stay, and a new row needs the
// upper bound raised. Other numbers give null, which the callers test.
const UnitSystem* UnitSystemOf(int units)
{
    if (units < 0 || units > 3)
        return nullptr;
    return &kUnitSystems[units];
}

// The serial rates the GPS Setup dialog offers, lowest and highest, and the ports.
constexpr std::uint32_t kLowestBaud = 110;
constexpr std::uint32_t kHighestBaud = 256000;
constexpr int kPortCount = 8;

// Screen number n (1..5) is selected when flagOfScreen[n - 1] of its kind is set.
constexpr int kUpperFlagOfScreen[5] = {0, 1, 2, 3, 4};
// Screen 4 reads flag 4 and screen 5 flag 5, because index 3 is passed over.
constexpr int kLowerFlagOfScreen[5] = {0, 1, 2, 4, 5};

void ClearPath(char (&path)[kPathChars])
{
    path[0] = '\0';
}

}  // namespace

bool RememberPath(char (&member)[kPathChars], const char* path)
{
    const std::size_t length = std::strlen(path);
    // Each path is one line of the configuration file.
    if (length >= kPathChars || std::strpbrk(path, "\r\n") != nullptr)
        return false;
    // The length check leaves room for the terminator copied here: 259 characters fit, 260 do not.
    // memcpy needs separate buffers, so path must not point into member.
    std::memcpy(member, path, length + 1);
    return true;
}

CSettings::CSettings(CColourSet& daySet, CColourSet& nightSet)
    : m_daySet(daySet), m_nightSet(nightSet)
{
    SetDefaults();
    // SetDefaults leaves the configuration path alone, so it is emptied separately until Load
    // builds it.
    ClearPath(m_configPath);
}

void CSettings::SetDefaults()
{
    Clear();
    m_colourMode = 2;
    // Goes through SetUnits so that the factors match the unit: 1 is mph, miles and rings of
    // 1609.334 m.
    SetUnits(1);
    for (int& flag : m_upperScreens)
        flag = 1;
    for (int& flag : m_lowerScreens)
        flag = 1;
    m_cycleSeconds = 30;
    // Times the mph factor, the five dial limits come to about 30, 50, 70, 100 and 140 mph.
    m_greenEnd = 13.411117;
    m_yellowStart = 22.351861;
    m_yellowEnd = 31.292606;
    m_redStart = 44.703722;
    m_dialTop = 62.585211;
    m_txOn = true;
}

void CSettings::Clear()
{
    m_colourMode = 0;
    m_economy = false;
    m_performance = false;
    m_units = 0;
    m_speedFactor = 0.0;
    m_distFactor = 0.0;
    m_ringMetres = 0.0;
    for (int& flag : m_upperScreens)
        flag = 0;
    for (int& flag : m_lowerScreens)
        flag = 0;
    m_cycleOn = 0;
    m_cycleSeconds = 0;
    m_greenEnd = 0.0;
    m_yellowStart = 0.0;
    m_yellowEnd = 0.0;
    m_redStart = 0.0;
    m_dialTop = 0.0;
    m_baud = 0;
    m_port = 0;
    m_txOn = false;
    // The one flag that is set rather than zeroed here; SetDefaults relies on that and does not
    // set it again.
    m_allSystems = true;
    for (char* path : {m_lastColourFile, m_lastSetupFile, m_lastAlarmFile, m_lastWaypointFile,
                       m_lastTrakFile, m_lastRouteFile})
        path[0] = '\0';
    m_night = 0;
}

CSettings::LoadResult CSettings::Load(platform::Registry& registry)
{
    using platform::RegistryRoot;
    // A value the file does not give (a line cut short, an empty file) keeps
    // its default: a zero there means no screens, kph, a cycle every tick.
    SetDefaults();
    ClearPath(m_configPath);
    // The messages and the block on saving belong to a single load, so both are reset before the
    // first return.
    m_loadProblems.clear();
    m_keepConfigFile = false;
    if (!registry.KeyExists(RegistryRoot::LocalMachine, kMachineKey))
        return LoadResult::MissingRegistryKey;
    const std::optional<std::string> installDir =
        registry.QueryText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir");
    // Without a usable folder there is no place for the configuration file,
    // and a path cut short would name some other file.
    const std::size_t suffixChars = std::strlen(kConfigSuffix);
    // The suffix has 18 characters, so a folder of 241 still fits with the terminator and one of
    // 242 is refused.
    if (!installDir || installDir->empty() || installDir->size() + suffixChars >= kPathChars)
        return LoadResult::MissingRegistryKey;
    std::memcpy(m_configPath, installDir->data(), installDir->size());
    std::memcpy(m_configPath + installDir->size(), kConfigSuffix, suffixChars + 1);

    platform::ReadFailure failure = platform::ReadFailure::None;
    const std::optional<std::string> text = platform::ReadFileBytes(m_configPath, ConfigFile::kMaxBytes, &failure);
    if (text) {
        if (!ConfigFile::Read(*text, *this, &m_loadProblems))
            m_loadProblems += std::string("The configuration file ") + m_configPath +
                              " is damaged; the settings it could not give have their defaults.\n";
    } else {
        // A missing file is passed over silently and leaves Save free to create it; any other
        // failure blocks Save until another Load resets the flag.
        if (failure != platform::ReadFailure::Missing) {
            m_keepConfigFile = true;
            m_loadProblems += std::string("The configuration file ") + m_configPath +
                              (failure == platform::ReadFailure::NotRegular ? " is not a regular file"
                                                                             : " could not be read") +
                              "; the defaults are used and the file is left as it is.\n";
        }
    }

    // Interrupted writes of earlier runs leave their temporaries beside the files.
    for (const char* path : {m_configPath, m_lastColourFile, m_lastSetupFile, m_lastAlarmFile, m_lastWaypointFile,
                             m_lastTrakFile, m_lastRouteFile}) {
        // The remembered paths may come from the file just read, so this has to follow it; an
        // empty one names no file.
        if (path[0] != '\0')
            platform::RemoveStaleTemporaries(path);
    }

    if (!ReadRegistryUserValues(registry))
        return LoadResult::MissingRegistryKey;
    // The file may have changed the unit number, so the factors are derived again.
    SetUnits(m_units);
    return LoadResult::Loaded;
}

bool CSettings::ReadRegistryUserValues(platform::Registry& registry)
{
    using platform::RegistryRoot;
    if (!registry.KeyExists(RegistryRoot::CurrentUser, kUserKey))
        return false;
    // Out of range is as good as missing: the port then fails to open and
    // the home screen offers the search. 0 is what the home screen stores
    // while neither is known, so it passes without a word.
    if (const std::optional<std::uint32_t> baud =
            registry.QueryNumber(RegistryRoot::CurrentUser, kUserKey, "Baud")) {
        // Both limits are valid: 110 and 256000 are taken, while 109 is reported and m_baud keeps
        // its value.
        if (*baud == 0 || (*baud >= kLowestBaud && *baud <= kHighestBaud))
            m_baud = static_cast<int>(*baud);
        else
            m_loadProblems += "The registry's baud rate " + std::to_string(*baud) + " is out of range; it is not used.\n";
    }
    if (const std::optional<std::string> port =
            registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Port")) {
        ScanCursor in(*port);
        int number = 0;
        // The number follows a three-character prefix, so COM4 would give 4. A text that does not
        // parse leaves m_port unchanged without a message.
        if (in.Skip(3) && in.Int(number)) {
            if (number >= 0 && number <= kPortCount)
                m_port = number;
            else
                m_loadProblems += "The registry's port " + std::to_string(number) + " is out of range; it is not used.\n";
        }
    }
    const std::optional<std::string> tx = registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "TX");
    // Only the first three characters count. A missing value or other text, lower case included,
    // leaves it on.
    m_txOn = !(tx && tx->compare(0, 3, "OFF") == 0);
    const std::optional<std::string> talkers =
        registry.QueryText(RegistryRoot::CurrentUser, kUserKey, kTalkersValue);
    m_allSystems = !(talkers && *talkers == kTalkersGps);
    return true;
}

bool CSettings::Save(const platform::Clock& clock) const
{
    if (m_keepConfigFile)
        return false;
    return platform::WriteFileAtomically(m_configPath, ConfigFile::Write(*this, clock.UtcNow()));
}

void CSettings::SetUnits(int units)
{
    // The number is stored even when no row fits; the factors then keep their former values.
    m_units = units;
    if (const UnitSystem* system = UnitSystemOf(units)) {
        m_speedFactor = system->speedFactor;
        m_distFactor = system->distFactor;
        m_ringMetres = system->ringMetres;
    }
}

void CSettings::GetSpeedUnitName(char* dest) const
{
    if (const UnitSystem* system = UnitSystemOf(m_units))
        std::strcpy(dest, system->speedName);
}

void CSettings::GetDistanceUnitName(char* dest) const
{
    if (const UnitSystem* system = UnitSystemOf(m_units))
        std::strcpy(dest, system->distanceName);
}

void CSettings::SetNight(int v)
{
    // Mode 2 follows v, while modes 0 and 1 force day or night. A change of m_colourMode therefore
    // reaches the colours only with the next call.
    m_night = m_colourMode == 2 ? v : m_colourMode;
}

Colour CSettings::GetBackgroundColour() const { return SetInUse().GetBackground(); }
Colour CSettings::GetLinesColour() const { return SetInUse().GetLines(); }
Colour CSettings::GetTextColour() const { return SetInUse().GetText(); }
Colour CSettings::GetTicksColour() const { return SetInUse().GetTicks(); }
Colour CSettings::GetGraphsColour() const { return SetInUse().GetGraphs(); }
Colour CSettings::GetHands1Colour() const { return SetInUse().GetHands1(); }
Colour CSettings::GetHands2Colour() const { return SetInUse().GetHands2(); }

// With nothing of the kind selected the search has nowhere to go: a screen
// number is kept, anything else becomes the first number the search tried.
int CSettings::StepScreen(const int* flags, const int (&flagOfScreen)[5], int current,
                          int step) const
{
    const bool valid = current >= 1 && current <= 5;
    // An invalid number starts just outside the range, so the first step lands on 1 going up or on
    // 5 going down.
    int candidate = valid ? current : (step > 0 ? 0 : 6);
    // Five tries visit each screen once, a valid current one last, so a sole selected screen
    // returns itself. With screens 1 and 4 selected, going up from 1 tries 2 and 3 and returns 4;
    // from 4 it tries 5, wraps and returns 1.
    for (int tries = 0; tries < 5; ++tries) {
        candidate += step;
        if (candidate > 5)
            candidate = 1;
        if (candidate < 1)
            candidate = 5;
        if (flags[flagOfScreen[candidate - 1]] != 0)
            return candidate;
    }
    return valid ? current : (step > 0 ? 1 : 5);
}

int CSettings::NextUpperScreen(int current) const
{
    return StepScreen(m_upperScreens, kUpperFlagOfScreen, current, +1);
}

int CSettings::PrevUpperScreen(int current) const
{
    return StepScreen(m_upperScreens, kUpperFlagOfScreen, current, -1);
}

int CSettings::NextLowerScreen(int current) const
{
    return StepScreen(m_lowerScreens, kLowerFlagOfScreen, current, +1);
}

int CSettings::PrevLowerScreen(int current) const
{
    return StepScreen(m_lowerScreens, kLowerFlagOfScreen, current, -1);
}
