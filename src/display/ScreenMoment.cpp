/*
 * Reads the two texts into one moment first and applies the offset last, to time and date
 * together.
 */
#include "display/ScreenMoment.h"

#include "astro/LocalTimeOffset.h"
#include "gps/GpsInterface.h"

CTimeDate ScreenMoment(const char* timeText, const char* dateText, const platform::Clock* clock,
                       const LocalTimeOffset* offset)
{
    CTimeDate moment = clock != nullptr ? CTimeDate::FromTexts(timeText, dateText, *clock)
                                        : CTimeDate::FromTexts(timeText, dateText);
    if (offset != nullptr)
        offset->ToLocal(moment);
    return moment;
}

CTimeDate ReceiverMoment(const CGpsInterface& gps, const platform::Clock* clock, const LocalTimeOffset* offset)
{
    // Both start empty, so a getter that writes nothing leaves an empty text for the parser
    // instead of undefined characters.
    char timeText[16] = "";
    char dateText[16] = "";
    gps.GetTimeText(timeText);
    gps.GetDateText(dateText);
    return ScreenMoment(timeText, dateText, clock, offset);
}
