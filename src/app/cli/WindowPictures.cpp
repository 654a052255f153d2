/*
 * Matches the name exactly and returns the configuration dialog filled in but not executed, owned
 * by the caller.
 */
#include "app/cli/WindowPictures.h"

#include "appearance/ui/ColourSetupDlg.h"
#include "appearance/ui/DisplaysDlg.h"
#include "gps/ui/GpsSetupDlg.h"

std::unique_ptr<QDialog> MakeWindowPicture(const std::string& name, const WindowPictureObjects& o)
{
    if (name == "gps-setup") {
        auto window = std::make_unique<CGpsSetupDlg>(
            GpsSetupContext{o.settings, o.gps, o.registry, o.ui, o.windows, o.ports});
        window->ShowStill(o.gpsDataSeen);
        return window;
    }
    if (name == "colour-setup") {
        auto window = std::make_unique<CColourSetupDlg>(AppearanceContext{o.settings, o.ui});
        // Open is the first half of Run: it fills the window and leaves out exec, so the call
        // returns at once.
        window->Open();
        return window;
    }
    if (name == "displays") {
        auto window = std::make_unique<CDisplaysDlg>(AppearanceContext{o.settings, o.ui});
        window->Open();
        return window;
    }
    return nullptr;
}
