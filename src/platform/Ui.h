// Message boxes and file windows. The Qt implementation shows real windows;
// headless tools print to standard error; tests answer from a script.
#pragma once

#include <string>

namespace platform {

enum class MessageIcon { None, Information, Exclamation, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageResult { Ok, Cancel, Yes, No };

struct FileWindowRequest {
    std::string filter;  // "Alarms (*.alm)|*.alm||"
    std::string defaultExtension;  // "alm"
    std::string defaultName;  // "Dravona.alm"
    std::string initialPath;
};

class Ui {
public:
    virtual ~Ui() = default;
    virtual MessageResult ShowMessage(const std::string& caption, const std::string& text,
                                      MessageIcon icon,
                                      MessageButtons buttons = MessageButtons::Ok) = 0;
    // False when the user cancels; the chosen path in out.
    virtual bool ChooseOpenFile(const FileWindowRequest& request, std::string& out) = 0;
    virtual bool ChooseSaveFile(const FileWindowRequest& request, std::string& out) = 0;
};

}  // namespace platform
