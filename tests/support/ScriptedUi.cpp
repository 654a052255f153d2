/*
 * Stands in for a person at message boxes and file windows. Each call is recorded first and then
 * answered from the front of its queue, so answers are used in the order they were queued. Open
 * and save windows share one queue.
 */
#include "support/ScriptedUi.h"

namespace testsupport {

using platform::MessageButtons;
using platform::MessageResult;

platform::MessageResult ScriptedUi::ShowMessage(const std::string& caption,
                                                const std::string& text,
                                                platform::MessageIcon icon,
                                                platform::MessageButtons buttons)
{
    m_messages.push_back({caption, text, icon, buttons});
    if (!m_answers.empty()) {
        // The queued answer is returned as it is, without comparing it with the buttons shown.
        const MessageResult answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
}

bool ScriptedUi::ChooseOpenFile(const platform::FileWindowRequest& request, std::string& out)
{
    return AnswerFile(request, out);
}

bool ScriptedUi::ChooseSaveFile(const platform::FileWindowRequest& request, std::string& out)
{
    return AnswerFile(request, out);
}

bool ScriptedUi::AnswerFile(const platform::FileWindowRequest& request, std::string& out)
{
    m_fileRequests.push_back(request);
    if (m_files.empty())
        return false;
    const std::optional<std::string> answer = m_files.front();
    m_files.pop_front();
    // A queued cancel is used up here, unlike the empty queue above. Either way out keeps its old
    // value.
    if (!answer)
        return false;
    out = *answer;
    return true;
}

}  // namespace testsupport
