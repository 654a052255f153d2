/*
 * Wraps loading and saving the settings with the message boxes the user sees. A failed load ends
 * in an error box and false, while lesser problems of the registry store and the settings are
 * joined into one box and start-up continues.
 */
#include "settings/Startup.h"

#include <string>

#include "platform/Registry.h"
#include "platform/Ui.h"
#include "settings/Settings.h"

bool LoadSettingsAtStartup(CSettings& settings, platform::Registry& registry, platform::Ui& ui)
{
    if (settings.Load(registry) != CSettings::LoadResult::Loaded) {
        // A registry file that cannot be read seems to lack every key; what
        // is wrong is the file.
        std::string text = registry.StoreUnreadable() ? registry.StoreProblems()
                                                      : kMissingKeyText + ("\n" + registry.StoreProblems());
        // With no store problems the text ends in the line break put after the missing-key
        // sentence, so trailing breaks are stripped.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        ui.ShowMessage(kFailureCaption, text, platform::MessageIcon::Error);
        return false;
    }
    std::string problems = registry.StoreProblems() + settings.LoadProblems();
    if (!problems.empty()) {
        // The load messages each end in one line break, so removing one character is enough.
        problems.pop_back();  // the last line's end
        ui.ShowMessage(kAppCaption, problems,
                       settings.ConfigFileKept() ? platform::MessageIcon::Error : platform::MessageIcon::Exclamation);
    }
    return true;
}

bool SaveSettingsAtExit(const CSettings& settings, const platform::Clock& clock, platform::Ui& ui)
{
    if (settings.Save(clock))
        return true;
    const std::string path = settings.m_configPath;
    ui.ShowMessage(kAppCaption,
                   settings.ConfigFileKept()
                       ? "The settings were not saved: the configuration file " + path +
                             " could not be read at start and is left as it is."
                       : "The settings could not be saved to " + path + ".",
                   platform::MessageIcon::Error);
    return false;
}
