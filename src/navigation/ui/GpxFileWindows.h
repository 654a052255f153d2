// What the Trak, Waypoints and Route windows share for GPX files: the file
// window, opened in the folder of the window's own remembered file, and the
// message boxes after a load or a save.
#pragma once

#include <functional>
#include <string>

class CBlueMenuBar;
class QMenu;
class QWidget;
struct GpxExport;
namespace platform {
class Ui;
}

// "Load GPX" and "Save GPX" at the end of a File menu.
void AddGpxItems(CBlueMenuBar& bar, QMenu* file);

// The remembered path is left alone: it names the file of the window's own
// format that the next start loads, and a GPX file there would not load.
bool ChooseGpxToLoad(platform::Ui& ui, const char* remembered, std::string& path);
bool ChooseGpxToSave(platform::Ui& ui, const char* remembered, std::string& path);

// A failed import as an error with its reason; a successful one with notes
// (what was thinned, left out or cut) as information; nothing otherwise.
void ReportGpxLoad(platform::Ui& ui, bool loaded, const std::string& message);
// Nothing to write (an empty list or Trak) or a failed write, as an error.
void ReportGpxSaveFailure(platform::Ui& ui, const std::string& why);

// Load GPX in a list window (Waypoints, Route): the file window, the import,
// the rows filled again and the window repainted whatever the import left,
// then the report.
void LoadGpxIntoList(QWidget& window, platform::Ui& ui, const char* remembered,
                     const std::function<bool(const std::string& path, std::string& message)>& import,
                     const std::function<void()>& fillRows);
// Save GPX in a list window: the file window, then the write, or `emptyWhy`
// when the list holds nothing, as such a file could not be loaded here again.
void SaveListAsGpx(platform::Ui& ui, const char* remembered, const GpxExport& what,
                   const std::function<bool()>& isEmpty, const std::string& emptyWhy);
