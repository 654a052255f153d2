// What the main display does with the present Trak on each GPS event: the GGA
// altitude is offered for pairing and every valid RMC fix becomes a point.
// The record command replays a log through the same steps.
#pragma once

class CDriveJournal;
class CTrakStore;
struct FixSnapshot;

// Takes the fix that the event reports (GetFix with the event's wParam);
// other events are ignored. With a journal, each point and late altitude is
// also kept there.
void RecordGpsEvent(CTrakStore& trak, const FixSnapshot& fix, unsigned event, CDriveJournal* journal = nullptr);
