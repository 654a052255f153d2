// The file window of Load and Save, small enough for a 240 x 320 panel and
// worked by a finger: the folder's subfolders and the files of the window's
// kind as one list, a tap opens a folder or picks a file, Save has a name
// field. Qt's own file window needs about 624 x 412 and cannot shrink to it.
#pragma once

#include <QDialog>
#include <QDir>
#include <QStringList>

#include "platform/Ui.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace platform {

class FilePicker : public QDialog {
public:
    enum class Mode { Open, Save };

    FilePicker(const FileWindowRequest& request, Mode mode, QWidget* parent = nullptr);

    // The folder shown and the path chosen (empty until accepted).
    QString Folder() const { return m_folder.absolutePath(); }
    QString ChosenPath() const { return m_chosen; }

    // Lists another folder, as a tap on it would.
    void OpenFolder(const QString& path);
    // The rows as shown: folders end in '/'.
    QStringList Rows() const;
    // Takes the name field (Save) or the picked row (Open), as the button would.
    void Finish();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Fill();
    void ShowPlace();
    void OnTapped(QListWidgetItem* item);
    QString PathOfName(const QString& name) const;
    void ShowReason(const QString& why);

    Mode m_mode;
    QDir m_folder;
    QStringList m_patterns;
    QString m_extension;
    QString m_chosen;
    QLabel* m_place = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_finish = nullptr;
};

// The patterns of a device filter ("Alarms (*.alm)|*.alm||" gives "*.alm";
// "a;b" patterns split); empty for none.
QStringList PatternsOfDeviceFilter(const std::string& filter);

// The window's size on a screen of `available` size: the whole of a small
// panel, a comfortable part of a large one.
QSize FilePickerSize(const QSize& available);

}  // namespace platform
