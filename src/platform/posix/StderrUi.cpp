/*
 * Prints the message and returns at once with a fixed answer, refusing where the buttons offer a
 * choice; the file choosers return false and leave the output string alone.
 */
#include "platform/posix/StderrUi.h"

#include <cstdio>

namespace platform {

MessageResult StderrUi::ShowMessage(const std::string& caption, const std::string& text,
                                    MessageIcon, MessageButtons buttons)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    switch (buttons) {
    case MessageButtons::OkCancel: return MessageResult::Cancel;
    case MessageButtons::YesNo: return MessageResult::No;
    // Breaks out to the shared return, which also covers a value outside the enumerators.
    case MessageButtons::Ok: break;
    }
    return MessageResult::Ok;
}

bool StderrUi::ChooseOpenFile(const FileWindowRequest&, std::string&)
{
    return false;
}

bool StderrUi::ChooseSaveFile(const FileWindowRequest&, std::string&)
{
    return false;
}

}  // namespace platform
