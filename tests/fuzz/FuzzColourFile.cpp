// The colours reader over any file, then save, load and save again.
#include "FuzzSupport.h"
#include "settings/ColourFile.h"
#include "settings/ColourSet.h"

// The input is read into a day and a night set, and any result but NotFound goes on to the save,
// damaged text included. The first save is loaded into two fresh sets, so nothing left in the old
// ones can hide a lost colour.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::InputFile(data, size);
    CColourSet day;
    CColourSet night;
    fuzz::Check(ReadColours(input.c_str(), day, night) != ColoursRead::NotFound, "a regular file always opens");
    const std::string a = fuzz::ScratchFile("a.clr");
    const std::string b = fuzz::ScratchFile("b.clr");
    fuzz::Check(SaveColours(a.c_str(), day, night), "colours save");
    CColourSet day2;
    CColourSet night2;
    fuzz::Check(LoadColours(a.c_str(), day2, night2), "saved colours load");
    fuzz::Check(SaveColours(b.c_str(), day2, night2), "colours save again");
    fuzz::CheckStable(fuzz::FileText(a), fuzz::FileText(b), "colours file");
    return 0;
}
