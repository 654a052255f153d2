/*
 * Loads the settings and, on any result but Loaded, shows an error box and returns false.
 */
#include "app/Startup.h"

#include "app/Settings.h"
#include "platform/Ui.h"

bool LoadSettingsAtStartup(CSettings& settings, platform::Registry& registry, platform::Ui& ui)
{
    if (settings.Load(registry) == CSettings::LoadResult::Loaded)
        return true;
    ui.ShowMessage(kFailureCaption, kMissingKeyText, platform::MessageIcon::Error);
    return false;
}
