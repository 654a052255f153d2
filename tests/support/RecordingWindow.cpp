/*
 * Registers a receiver in a window table for as long as the object lives and appends each posted
 * message to a list. One mutex guards that list in every method that touches it, so posting and
 * reading may happen on different threads.
 */
#include "support/RecordingWindow.h"

namespace testsupport {

RecordingWindow::RecordingWindow(platform::WindowTable& table)
    : m_table(table)
{
    // Done in the body, when the mutex and the list already exist, because a message could arrive
    // once the table knows this window.
    m_handle = m_table.Register(this);
}

RecordingWindow::~RecordingWindow()
{
    // The table is held by reference and must outlive the window.
    m_table.Unregister(m_handle);
}

void RecordingWindow::OnPosted(const platform::Message& message)
{
    std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
}

std::vector<platform::Message> RecordingWindow::Messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<unsigned> RecordingWindow::Ids() const
{
    std::lock_guard lock(m_mutex);
    std::vector<unsigned> ids;
    ids.reserve(m_messages.size());
    for (const platform::Message& message : m_messages)
        ids.push_back(message.id);
    return ids;
}

int RecordingWindow::Count(unsigned id) const
{
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const platform::Message& message : m_messages)
        count += message.id == id ? 1 : 0;
    return count;
}

void RecordingWindow::Clear()
{
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

}  // namespace testsupport
