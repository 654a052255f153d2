// The ".wpt" reader over any file, then save, load and save again.
#include "FuzzSupport.h"
#include "navigation/WaypointList.h"

// A refusal by Load is a normal end. Accepted input goes from the first list to a.wpt, into a
// second list and out to b.wpt, and the two saves are compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::InputFile(data, size);
    CWaypointList first;
    if (!first.Load(input))
        return 0;
    const std::string a = fuzz::ScratchFile("a.wpt");
    const std::string b = fuzz::ScratchFile("b.wpt");
    fuzz::Check(first.Save(a), "waypoints save");
    CWaypointList second;
    fuzz::Check(second.Load(a), "saved waypoints load");
    // Checked before the texts, so that lost waypoints get a message of their own.
    fuzz::Check(second.Count() == first.Count(), "every saved waypoint loads");
    fuzz::Check(second.Save(b), "waypoints save again");
    fuzz::CheckStable(fuzz::FileText(a), fuzz::FileText(b), "waypoint file");
    return 0;
}
