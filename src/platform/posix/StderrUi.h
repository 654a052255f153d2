// The message boxes of headless tools: written to standard error. Nobody can
// answer, so a question gets its cautious answer and file windows are cancelled.
#pragma once

#include "platform/Ui.h"

namespace platform {

class StderrUi : public Ui {
public:
    MessageResult ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                              MessageButtons buttons = MessageButtons::Ok) override;
    bool ChooseOpenFile(const FileWindowRequest& request, std::string& out) override;
    bool ChooseSaveFile(const FileWindowRequest& request, std::string& out) override;
};

}  // namespace platform
