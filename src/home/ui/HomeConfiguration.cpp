// The windows the home screen's Configuration menu and its auto-detect offer open.
#include "home/ui/HomeDlg.h"

#include "appearance/ui/ColourSetupDlg.h"
#include "appearance/ui/DisplaysDlg.h"
#include "gps/ui/GpsSetupDlg.h"
#include "motion/ui/CarSetupDlg.h"
#include "logbook/ui/TripsDlg.h"
#include "navigation/ui/NavigationContext.h"
#include "navigation/ui/TrakDlg.h"
#include "platform/Registry.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"

// Decides which Configuration menu entries can be chosen and opens the window behind a chosen one.
// Open() asks OpensWindow once per entry while building the menu, so a command added to one switch
// needs its case in the other. GPS setup is also reached from StartAutoDetect, which passes true
// to search at once.
bool CHomeDlg::OpensWindow(int command) const
{
    switch (command) {
    case kCmdColours:
    case kCmdDisplay: return true;
    case kCmdGps: return m_context.gps != nullptr;
    case kCmdCarSetUp: return m_context.carSetup != nullptr;
    case kCmdTrak:
    case kCmdTrips: return m_context.navigation != nullptr;
    default: return false;
    }
}

void CHomeDlg::OpenConfigurationWindow(int command)
{
    switch (command) {
    case kCmdColours: {
        CColourSetupDlg dlg({m_context.settings, m_context.ui}, this);
        dlg.Run();
        break;
    }
    case kCmdDisplay: {
        CDisplaysDlg dlg({m_context.settings, m_context.ui}, this);
        dlg.Run();
        break;
    }
    case kCmdGps: OpenGpsSetup(false); break;
    case kCmdCarSetUp:
        if (m_context.carSetup != nullptr)
            CCarSetupDlg(m_context.settings, *m_context.carSetup, m_context.ui, this).exec();
        break;
    case kCmdTrak:
        if (m_context.navigation != nullptr)
            CTrakDlg(*m_context.navigation, this).exec();
        break;
    case kCmdTrips:
        if (m_context.navigation != nullptr) {
            // A missing InstallDir value falls back to ".", the current directory.
            const std::string installDir =
                m_context.registry.QueryText(platform::RegistryRoot::LocalMachine, kMachineKey, "InstallDir").value_or(".");
            CTripsDlg({m_context.settings, m_context.ui, m_context.navigation->oldTrak, installDir}, this).exec();
        }
        break;
    default: break;
    }
}

// Without a GPS interface this does nothing; StartAutoDetect checks for that first and posts the
// search to the worker itself.
void CHomeDlg::OpenGpsSetup(bool autoDetect)
{
    if (m_context.gps == nullptr)
        return;
    CGpsSetupDlg dlg({m_context.settings, *m_context.gps, m_context.registry, m_context.ui, m_context.windows,
                      m_context.ports},
                     this);
    // Both members must be set before Run(), which blocks until the window closes.
    dlg.m_pGpsThread = m_pGpsThread;
    dlg.m_autoDetecting = autoDetect;
    const int result = dlg.Run();
    // The registry key is gone, so the home screen's own modal loop ends with kFailed too.
    if (result == CGpsSetupDlg::kFailed) {
        done(kFailed);
        return;
    }
    // Closing without data seen leaves m_gpsNotFound as it was; clearing it lets PressMainScreens
    // through.
    if (result == CGpsSetupDlg::kOk && dlg.m_dataSeen) {
        m_gpsNotFound = false;
        ShowButtonColour();
    }
}
