// The ".alm" reader over any file, then save, load and save again.
#include "FuzzSupport.h"
#include "alarms/AlarmFile.h"
#include "alarms/AlarmList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::InputFile(data, size);
    CAlarmList first;
    const int taken = LoadAlarmFile(input, first, AlarmLoadMode::ReplaceAll);
    // Zero or a negative count leaves no alarms to save, so such input ends here and is not a
    // failure.
    if (taken <= 0)
        return 0;
    const std::string a = fuzz::ScratchFile("a.alm");
    const std::string b = fuzz::ScratchFile("b.alm");
    fuzz::Check(SaveAlarmFile(a, first), "alarms save");
    CAlarmList second;
    // The count must match, not merely be positive: an alarm written in a form the reader refuses
    // would lower it.
    fuzz::Check(LoadAlarmFile(a, second, AlarmLoadMode::ReplaceAll) == taken, "every saved alarm loads");
    fuzz::Check(SaveAlarmFile(b, second), "alarms save again");
    fuzz::CheckStable(fuzz::FileText(a), fuzz::FileText(b), "alarm file");
    return 0;
}
