// The configuration windows laid out as a person sees them when they open,
// without running them or telling the GPS worker anything: the windows a
// still picture can be taken of ("gps-setup", "colour-setup", "displays").
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class CGpsInterface;
class CSettings;
namespace platform {
class Registry;
class SerialPortOpener;
class Ui;
class WindowTable;
}  // namespace platform

struct WindowPictureObjects {
    CSettings& settings;
    CGpsInterface& gps;  // what the GPS Setup window shows
    platform::Registry& registry;
    platform::Ui& ui;
    platform::WindowTable& windows;
    const platform::SerialPortOpener* ports = nullptr;
    bool gpsDataSeen = false;  // the GPS Setup window saw a sentence in its first second
};

// Null for a name that is none of the three.
std::unique_ptr<QDialog> MakeWindowPicture(const std::string& name, const WindowPictureObjects& objects);
