#include "navigation/TrakRecorder.h"

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "navigation/TrakStore.h"

void RecordGpsEvent(CTrakStore& trak, const CGpsInterface& gps, unsigned event)
{
    if (event == WM_GPS_GGA) {
        trak.SetAltitude(gps.GetUtcTime(), gps.GetAltitude());
        return;
    }
    if (event != WM_GPS_RMC || !gps.IsFixValid())
        return;
    char date[9];
    char lat[12];
    char lon[13];
    gps.GetDateText(date);
    gps.GetLatText(lat);
    gps.GetLonText(lon);
    trak.AddFix(gps.GetUtcTime(), date, lat, lon, gps.GetSpeedMps(), gps.GetCourse());
}
