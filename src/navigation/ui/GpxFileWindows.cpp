/*
 * Runs the loading and saving of GPX files for windows that supply their own data through
 * callbacks. A load goes from the file window to the caller's import, then to the caller's row
 * filling and last to the report; a save goes from the file window through an emptiness test to
 * the write. Cancelling the file window ends either path before a callback runs. The remembered
 * path is only read here, to find the folder to open.
 */
#include "navigation/ui/GpxFileWindows.h"

#include <QWidget>

#include <string_view>

#include "navigation/Gpx.h"
#include "navigation/NavigationMessages.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "widgets/BlueMenuBar.h"

namespace {

platform::FileWindowRequest GpxFileRequest(std::string_view remembered)
{
    // "/maps/x.trk" has its last slash at 5 and gives "/maps"; a name without a slash leaves the
    // folder empty.
    const std::size_t slash = remembered.rfind('/');
    std::string folder;
    if (slash != std::string_view::npos)
        folder.assign(remembered.data(), slash == 0 ? 1 : slash);  // "/x.trk" lies in "/"
    return {"GPX (*.gpx)|*.gpx||", "gpx", "Dravona.gpx", folder};
}

std::string TwoLines(std::string_view first, std::string_view second)
{
    std::string text;
    text.reserve(first.size() + 1 + second.size());
    text.append(first).append(1, '\n').append(second);
    return text;
}

}  // namespace

void AddGpxItems(CBlueMenuBar& bar, QMenu* file)
{
    bar.AddItem(file, QStringLiteral("Load GPX"), kCmdFileLoadGpx, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    bar.AddItem(file, QStringLiteral("Save GPX"), kCmdFileSaveGpx, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

// The remembered text must not be null, since it becomes a string_view on the way to
// GpxFileRequest.
bool ChooseGpxToLoad(platform::Ui& ui, const char* remembered, std::string& path)
{
    return ui.ChooseOpenFile(GpxFileRequest(remembered), path);
}

bool ChooseGpxToSave(platform::Ui& ui, const char* remembered, std::string& path)
{
    return ui.ChooseSaveFile(GpxFileRequest(remembered), path);
}

void ReportGpxLoad(platform::Ui& ui, bool loaded, const std::string& message)
{
    if (!loaded)
        ui.ShowMessage(kNavigationCaption, TwoLines(kUnableToLoadGpx, message), platform::MessageIcon::Error);
    else if (!message.empty())
        ui.ShowMessage(kNavigationCaption, message, platform::MessageIcon::Information);
}

void ReportGpxSaveFailure(platform::Ui& ui, const std::string& why)
{
    ui.ShowMessage(kNavigationCaption, TwoLines(kUnableToSaveGpx, why), platform::MessageIcon::Error);
}

void LoadGpxIntoList(QWidget& window, platform::Ui& ui, const char* remembered,
                     const std::function<bool(const std::string& path, std::string& message)>& import,
                     const std::function<void()>& fillRows)
{
    std::string path;
    if (!ChooseGpxToLoad(ui, remembered, path))
        return;
    std::string message;
    const bool loaded = import(path, message);
    // The rows are filled before the report, so the list already matches the data when a message
    // box opens.
    fillRows();
    window.update();
    ReportGpxLoad(ui, loaded, message);
}

void SaveListAsGpx(platform::Ui& ui, const char* remembered, const GpxExport& what,
                   const std::function<bool()>& isEmpty, const std::string& emptyWhy)
{
    std::string path;
    if (!ChooseGpxToSave(ui, remembered, path))
        return;
    // Tested before SaveGpxFile is called, so an empty list leaves a file already at the chosen
    // path unwritten.
    if (isEmpty()) {
        ReportGpxSaveFailure(ui, emptyWhy);
        return;
    }
    if (!SaveGpxFile(path, what))
        ReportGpxSaveFailure(ui, "Cannot write " + path + ".");
}
