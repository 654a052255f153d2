// Message boxes and file windows as Qt dialogs.
#pragma once

#include "platform/Ui.h"

class QWidget;

namespace platform {

class QtUi : public Ui {
public:
    explicit QtUi(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    MessageResult ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                              MessageButtons buttons) override;
    bool ChooseOpenFile(const FileWindowRequest& request, std::string& out) override;
    bool ChooseSaveFile(const FileWindowRequest& request, std::string& out) override;

private:
    QWidget* m_parent;
};

// "Alarms (*.alm)|*.alm||" becomes Qt's "Alarms (*.alm)".
std::string QtFilterFromDeviceFilter(const std::string& filter);

}  // namespace platform
