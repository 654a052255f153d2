/*
 * Turns a GPS event into at most one change of the track and repeats that change in the journal
 * when there is one.
 */
#include "navigation/TrakRecorder.h"

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "navigation/DriveJournal.h"
#include "navigation/TrakStore.h"

void RecordGpsEvent(CTrakStore& trak, const FixSnapshot& fix, unsigned event, CDriveJournal* journal)
{
    if (event == WM_GPS_GGA) {
        trak.SetAltitude(fix.utcTime, fix.altitude);
        if (journal != nullptr)
            journal->SetAltitude(fix.utcTime, fix.altitude);
        return;
    }
    if (event != WM_GPS_RMC || !fix.fixValid)
        return;
    TrakPoint point;
    // Reading the point back gives the journal the stored form, positions in radians, not the
    // texts.
    if (trak.AddFix(fix.utcTime, fix.dateText, fix.latText, fix.lonText, fix.speedMps, fix.course) &&
        journal != nullptr && trak.GetNewest(point))
        journal->Append(point);
}
