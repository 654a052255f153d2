// The ".trk" reader over any file, then save, load and save again: the two
// saves must be the same file.
#include "FuzzSupport.h"
#include "navigation/TrakStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::InputFile(data, size);
    // A store is 5000 slots; making two per input would be most of the run.
    // Load empties a store first, so nothing carries from one input to the next.
    static CTrakStore first;
    static CTrakStore second;
    fuzz::Check(first.Load(input), "a regular file always loads");
    const std::string a = fuzz::ScratchFile("a.trk");
    const std::string b = fuzz::ScratchFile("b.trk");
    if (!first.Save(a))
        return 0;  // nothing read: an empty track is not saved
    fuzz::Check(second.Load(a), "a saved track loads");
    fuzz::Check(second.Save(b), "a loaded track saves");
    fuzz::CheckStable(fuzz::FileText(a), fuzz::FileText(b), "track");
    return 0;
}
