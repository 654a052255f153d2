// The ".set" reader over any file, through the car setup as the start-up
// load fills it (speeds to m/s and back), then save, load and save again.
#include "FuzzSupport.h"
#include "motion/CarSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::InputFile(data, size);
    constexpr double kMph = 2.2369501918184787;
    CarSetupFigures figures{};
    const int read = ReadCarSetupFile(input, figures);
    fuzz::Check(read >= 0 && read <= kCarSetupFigures, "a regular file always opens");
    CCarSetup setup;
    setup.TakeFigures(figures, kMph, read);
    const std::string a = fuzz::ScratchFile("a.set");
    const std::string b = fuzz::ScratchFile("b.set");
    fuzz::Check(WriteCarSetupFile(a, setup.ToFigures(kMph)), "car setup saves");
    CarSetupFigures again{};
    fuzz::Check(ReadCarSetupFile(a, again) == kCarSetupFigures, "every saved figure reads");
    CCarSetup second;
    second.TakeFigures(again, kMph);
    fuzz::Check(WriteCarSetupFile(b, second.ToFigures(kMph)), "car setup saves again");
    fuzz::CheckStable(fuzz::FileText(a), fuzz::FileText(b), "car setup file");
    return 0;
}
