/*
 * Runs CAstronomy::MoonSearch on a worker thread just above idle priority; the destructor joins
 * first, because the thread's function reaches the astronomy through this object.
 */
#include "astro/MoonSearch.h"

#include "astro/Astronomy.h"

CMoonSearch::CMoonSearch(CAstronomy& astronomy)
    : m_astronomy(astronomy)
{
}

CMoonSearch::~CMoonSearch()
{
    Join();
}

bool CMoonSearch::Start()
{
    return m_thread.Start([this](platform::MessageQueue&) { return m_astronomy.MoonSearch(); },
                          platform::ThreadPriority::JustAboveIdle);
}

bool CMoonSearch::IsRunning() const
{
    return m_thread.IsRunning();
}

void CMoonSearch::Join()
{
    m_thread.Join();
}
