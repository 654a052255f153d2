#include "display/ScreenMoment.h"

#include "astro/LocalTimeOffset.h"

CTimeDate ScreenMoment(const char* timeText, const char* dateText, const platform::Clock* clock,
                       const LocalTimeOffset* offset)
{
    CTimeDate moment = clock != nullptr ? CTimeDate::FromTexts(timeText, dateText, *clock)
                                        : CTimeDate::FromTexts(timeText, dateText);
    if (offset != nullptr)
        offset->ToLocal(moment);
    return moment;
}
