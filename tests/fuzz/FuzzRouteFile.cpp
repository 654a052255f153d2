// The ".rte" reader over any file, then save, load and save again.
#include "FuzzSupport.h"
#include "navigation/RouteList.h"

// Input that Load refuses ends the run quietly. Whatever it accepts must save, load into a second,
// empty list with the same number of points, and save again to identical text; a failed step
// aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::InputFile(data, size);
    CRouteList first;
    if (!first.Load(input))
        return 0;
    const std::string a = fuzz::ScratchFile("a.rte");
    const std::string b = fuzz::ScratchFile("b.rte");
    fuzz::Check(first.Save(a), "route saves");
    CRouteList second;
    fuzz::Check(second.Load(a), "saved route loads");
    fuzz::Check(second.Count() == first.Count(), "every saved point loads");
    fuzz::Check(second.Save(b), "route saves again");
    fuzz::CheckStable(fuzz::FileText(a), fuzz::FileText(b), "route file");
    return 0;
}
