// The settings as the program loads them at start: the registry file (the
// input up to its first zero byte) and the configuration file (the rest; none
// without a zero byte), read over the program's cleared settings by the
// start-up code. Every value is in its range afterwards, a refusal shows the
// "Failure" box, and what is saved at exit and loaded at the next start
// settles: the second and third saves are the same file.
//
// InstallDir is pointed at a scratch folder when it names a usable one, so
// the configuration file read and written is the input's; an empty or
// over-long InstallDir reaches the settings as it is.
#include <cmath>
#include <cstring>
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/posix/FileRegistry.h"
#include "settings/ConfigFile.h"
#include "settings/Settings.h"
#include "settings/Startup.h"
#include "support/FakeClock.h"
#include "support/ScriptedUi.h"

namespace {

class ScratchInstallDir : public platform::Registry {
public:
    ScratchInstallDir(platform::Registry& real, std::string installDir)
        : m_real(real), m_installDir(std::move(installDir))
    {
    }

    bool KeyExists(platform::RegistryRoot root, const std::string& key) override
    {
        return m_real.KeyExists(root, key);
    }
    bool CreateKey(platform::RegistryRoot root, const std::string& key) override
    {
        return m_real.CreateKey(root, key);
    }
    std::optional<std::string> QueryText(platform::RegistryRoot root, const std::string& key,
                                         const std::string& name) override
    {
        std::optional<std::string> value = m_real.QueryText(root, key, name);
        if (root == platform::RegistryRoot::LocalMachine && key == kMachineKey && name == "InstallDir" && value &&
            !value->empty() && value->size() + std::strlen(kConfigSuffix) < kPathChars)
            return m_installDir;
        return value;
    }
    std::optional<std::uint32_t> QueryNumber(platform::RegistryRoot root, const std::string& key,
                                             const std::string& name) override
    {
        return m_real.QueryNumber(root, key, name);
    }
    bool SetText(platform::RegistryRoot root, const std::string& key, const std::string& name,
                 const std::string& value) override
    {
        return m_real.SetText(root, key, name, value);
    }
    bool SetNumber(platform::RegistryRoot root, const std::string& key, const std::string& name,
                   std::uint32_t value) override
    {
        return m_real.SetNumber(root, key, name, value);
    }

private:
    platform::Registry& m_real;
    const std::string m_installDir;
};

bool SpeedInRange(double speed)
{
    return std::isfinite(speed) && speed >= 0.0 && speed <= 801.0;
}

void CheckRanges(const CSettings& s, platform::Registry& registry)
{
    fuzz::Check(s.m_units >= 0 && s.m_units <= 3, "units in range");
    fuzz::Check(s.m_colourMode >= 0 && s.m_colourMode <= 2, "colour mode in range");
    fuzz::Check(s.m_cycleSeconds >= 1 && s.m_cycleSeconds <= 10000,
                "cycle seconds in range");
    for (double speed : {s.m_greenEnd, s.m_yellowStart, s.m_yellowEnd, s.m_redStart, s.m_dialTop})
        fuzz::Check(SpeedInRange(speed), "display speeds in range");
    fuzz::Check(s.m_baud == 0 || (s.m_baud >= 110 && s.m_baud <= 256000), "baud rate in range");
    fuzz::Check(s.m_port >= 0 && s.m_port <= 8, "port in range");
    CColourSet day;
    CColourSet night;
    CSettings units(day, night);
    units.SetUnits(s.m_units);
    fuzz::Check(s.m_speedFactor.load() == units.m_speedFactor.load() && s.m_distFactor == units.m_distFactor &&
                    s.m_ringMetres == units.m_ringMetres,
                "the factors are those of the unit system");
    for (const char* path : {s.m_lastColourFile, s.m_lastSetupFile, s.m_lastAlarmFile, s.m_lastWaypointFile,
                             s.m_lastTrakFile, s.m_lastRouteFile, s.m_configPath})
        fuzz::Check(strnlen(path, kPathChars) < kPathChars && std::strchr(path, '\n') == nullptr,
                    "every path is one line within its member");

    using platform::RegistryRoot;
    const auto baud = registry.QueryNumber(RegistryRoot::CurrentUser, kUserKey, "Baud");
    if (baud && static_cast<int>(*baud) != s.m_baud)
        fuzz::Check(s.m_baud == 0 && s.LoadProblems().find("baud rate") != std::string::npos,
                    "a registry baud rate not used is told");
    const auto tx = registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "TX");
    fuzz::Check(s.m_txOn == !(tx && tx->rfind("OFF", 0) == 0), "TX is on unless the registry says OFF");
    const auto talkers = registry.QueryText(RegistryRoot::CurrentUser, kUserKey, kTalkersValue);
    fuzz::Check(s.m_allSystems == !(talkers && *talkers == kTalkersGps), "all systems unless GPS alone");
}

std::string SaveAndRead(const CSettings& s, const platform::Clock& clock)
{
    fuzz::Check(s.Save(clock), "the settings save over a configuration file they read");
    return fuzz::FileText(s.m_configPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string installDir = fuzz::ScratchFile("install");
    const std::string configPath = installDir + kConfigSuffix;
    std::error_code error;
    std::filesystem::remove_all(installDir, error);
    std::filesystem::create_directories(installDir + "/Data", error);
    if (zero != std::string_view::npos)
        fuzz::Check(platform::WriteFileAtomically(configPath, input.substr(zero + 1)), "configuration written");
    fuzz::Check(platform::WriteFileAtomically(fuzz::ScratchFile("registry"), input.substr(0, zero)),
                "registry written");
    platform::FileRegistry file(fuzz::ScratchFile("registry"));
    ScratchInstallDir registry(file, installDir);

    testsupport::FakeClock clock;
    CColourSet day;
    CColourSet night;
    CSettings first(day, night);
    testsupport::ScriptedUi ui;
    if (!LoadSettingsAtStartup(first, registry, ui)) {
        fuzz::Check(ui.Messages().size() == 1 && ui.Messages()[0].caption == kFailureCaption &&
                        ui.Messages()[0].text == kMissingKeyText,
                    "a refused start shows the Failure box alone");
        return 0;
    }
    fuzz::Check(std::string(first.m_configPath) == configPath, "the configuration file is InstallDir's");
    fuzz::Check(!first.ConfigFileKept(), "a regular configuration file is read");
    fuzz::Check(ui.Messages().size() == (first.LoadProblems().empty() ? 0u : 1u),
                "load problems are told in one box, and only they");
    CheckRanges(first, registry);

    // Exit, start, exit, start, exit: from the second save on the file settles
    // (the first reading rounds the display speeds to single precision).
    SaveAndRead(first, clock);
    CSettings second(day, night);
    fuzz::Check(LoadSettingsAtStartup(second, registry, ui), "the settings load at the next start");
    CheckRanges(second, registry);
    const std::string b = SaveAndRead(second, clock);
    CSettings third(day, night);
    fuzz::Check(LoadSettingsAtStartup(third, registry, ui), "the settings load at the start after");
    CheckRanges(third, registry);
    fuzz::CheckStable(b, SaveAndRead(third, clock), "configuration file saved at exit");
    return 0;
}
