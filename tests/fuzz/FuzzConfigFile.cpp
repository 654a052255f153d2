// The configuration reader over any text, then write, read and write again;
// every number read is in its range afterwards.
#include <cmath>

#include "FuzzSupport.h"
#include "settings/ConfigFile.h"
#include "settings/Settings.h"

namespace {

std::string WriteOut(const CSettings& s)
{
    return ConfigFile::Write(s, platform::DateTime{2026, 1, 2, 3, 4, 5});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CColourSet day;
    CColourSet night;
    CSettings first(day, night);
    std::string problems;
    ConfigFile::Read(text, first, &problems);
    first.SetUnits(first.m_units);
    fuzz::Check(first.m_units >= 0 && first.m_units <= 3, "units in range");
    fuzz::Check(first.m_colourMode >= 0 && first.m_colourMode <= 2, "colour mode in range");
    fuzz::Check(first.m_cycleSeconds >= 1 && first.m_cycleSeconds <= 10000, "cycle seconds in range");
    for (double speed : {first.m_greenEnd, first.m_yellowStart, first.m_yellowEnd, first.m_redStart, first.m_dialTop})
        fuzz::Check(std::isfinite(speed) && speed >= 0.0 && speed <= 801.0, "speeds in range");

    // Speeds are read into single precision, so a default the text did not
    // give (a double) is written once at full precision and then settles:
    // the check starts from the text as the first read leaves it.
    CSettings second(day, night);
    ConfigFile::Read(WriteOut(first), second);
    second.SetUnits(second.m_units);
    const std::string a = WriteOut(second);
    CSettings third(day, night);
    ConfigFile::Read(a, third);
    third.SetUnits(third.m_units);
    const std::string b = WriteOut(third);
    fuzz::CheckStable(a, b, "configuration file");
    return 0;
}
