// The ".alm" alarm file: two lines per alarm, the figures
// "type hh:mm latitude longitude radius value" and then the sound file path.
//
// Numbers are written and read in the C notation whatever the user's locale,
// so a file moves between machines unchanged.
#pragma once

#include <string>

class CAlarmList;

enum class AlarmLoadMode {
    Append,  // start-up: added to whatever the list holds
    ReplaceAll,  // the Alarms window: the list becomes the file's alarms
};

// Alarms are added in file order until the list is full; the rest are dropped.
// Reading stops at the first record whose figures do not read. Returns the
// number of alarms the list took, or -1 when the file cannot be read or holds
// no readable alarm at all; the list is then untouched.
int LoadAlarmFile(const std::string& path, CAlarmList& list, AlarmLoadMode mode);

// Every alarm in list order, written atomically; false when the file could not
// be written (the old one is then intact).
bool SaveAlarmFile(const std::string& path, CAlarmList& list);
