// A Ui for tests: records every message box and answers questions and file
// windows from queues the test fills beforehand. With nothing queued, a
// question is answered with the first button's result and a file window is
// cancelled.
#pragma once

#include "platform/Ui.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ShownMessage {
    std::string caption;
    std::string text;
    platform::MessageIcon icon = platform::MessageIcon::None;
    platform::MessageButtons buttons = platform::MessageButtons::Ok;
};

class ScriptedUi : public platform::Ui {
public:
    platform::MessageResult ShowMessage(const std::string& caption, const std::string& text,
                                        platform::MessageIcon icon,
                                        platform::MessageButtons buttons) override;
    bool ChooseOpenFile(const platform::FileWindowRequest& request, std::string& out) override;
    bool ChooseSaveFile(const platform::FileWindowRequest& request, std::string& out) override;

    // The answer to the next message box (any button kind).
    void QueueAnswer(platform::MessageResult answer) { m_answers.push_back(answer); }
    // The next file window returns this path; std::nullopt means the user cancels.
    void QueueFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }

    const std::vector<ShownMessage>& Messages() const { return m_messages; }
    // Every file window shown, open and save alike, in order.
    const std::vector<platform::FileWindowRequest>& FileRequests() const { return m_fileRequests; }
    std::size_t PendingAnswers() const { return m_answers.size(); }
    std::size_t PendingFiles() const { return m_files.size(); }
    void Clear() { m_messages.clear(); m_fileRequests.clear(); }

private:
    bool AnswerFile(const platform::FileWindowRequest& request, std::string& out);

    std::vector<ShownMessage> m_messages;
    std::vector<platform::FileWindowRequest> m_fileRequests;
    std::deque<platform::MessageResult> m_answers;
    std::deque<std::optional<std::string>> m_files;
};

}  // namespace testsupport
