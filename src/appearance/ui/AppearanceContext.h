// What the Colour Setup and Displays windows work with: both edit the live
// settings (and through them the two colour sets) and report through the Ui.
#pragma once

class CSettings;
namespace platform {
class Ui;
}

struct AppearanceContext {
    CSettings& settings;
    platform::Ui& ui;
};
