/*
 * Passes the values of each handled GPS event to the trak and, when there is one, to the journal.
 */
#include "navigation/TrakRecorder.h"

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "navigation/DriveJournal.h"
#include "navigation/TrakStore.h"

void RecordGpsEvent(CTrakStore& trak, const CGpsInterface& gps, unsigned event, CDriveJournal* journal)
{
    if (event == WM_GPS_GGA) {
        const double time = gps.GetUtcTime();
        const double altitude = gps.GetAltitude();
        trak.SetAltitude(time, altitude);
        if (journal != nullptr)
            journal->SetAltitude(time, altitude);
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
    TrakPoint point;
    // The point is read back from the trak so that the journal gets it as stored, with parsed
    // angles and any altitude already paired. A fix that AddFix rejects is not journalled.
    if (trak.AddFix(gps.GetUtcTime(), date, lat, lon, gps.GetSpeedMps(), gps.GetCourse()) && journal != nullptr &&
        trak.GetNewest(point))
        journal->Append(point);
}
