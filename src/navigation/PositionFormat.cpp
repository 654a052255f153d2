/*
 * Turns an angle in radians into degrees-and-minutes text. Both public formatters pass their digit
 * count and hemisphere letters to one helper, which prints the rounded split, itself built on the
 * raw split. An angle the raw split refuses leaves the text empty.
 */
#include "navigation/PositionFormat.h"

#include <cmath>
#include <cstdio>

#include "navigation/TrakStore.h"

namespace {

constexpr double kLargestDegrees = 100000.0;

bool Format(double radians, int degreeDigits, char positive, char negative, char* out,
            std::size_t outBytes)
{
    if (outBytes == 0)
        return false;
    out[0] = '\0';
    DegreesMinutes split;
    if (!SplitShownDegrees(radians, split))
        return false;
    // The minutes are already rounded, but times 100 they may land just below a whole number,
    // which a plain cast would cut.
    const long hundredths = std::lround(split.minutes * 100.0);
    // Built from whole numbers: a decimal comma of the user's locale must not
    // appear in these texts.
    const int written = std::snprintf(out, outBytes, "%0*d:%02ld.%02ld%c", degreeDigits, split.degrees,
                                      hundredths / 100, hundredths % 100,
                                      split.negative ? negative : positive);
    // snprintf returns the length it needed, so a cut-off text is emptied, not shown.
    if (written < 0 || static_cast<std::size_t>(written) >= outBytes) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

bool SplitDegrees(double radians, DegreesMinutes& out)
{
    const double degrees = radians / kDegToRad;
    // Written as a negation so that NaN is refused too; the bound also keeps the cast to int in
    // range.
    if (!(std::fabs(degrees) < kLargestDegrees))
        return false;
    const double magnitude = std::fabs(degrees);
    out.degrees = static_cast<int>(magnitude);
    out.minutes = (magnitude - out.degrees) * 60.0;
    // Kept apart from the degrees because -0.5 gives 0 whole degrees, which cannot carry a sign.
    out.negative = degrees < 0.0;
    return true;
}

bool SplitShownDegrees(double radians, DegreesMinutes& out)
{
    DegreesMinutes split;
    if (!SplitDegrees(radians, split))
        return false;
    // Rounded here rather than by the printer, so 59.996 minutes carry into the
    // next degree instead of showing as 60.00.
    long hundredths = std::lround(split.minutes * 100.0);
    if (hundredths >= 6000) {
        hundredths -= 6000;
        ++split.degrees;
    }
    split.minutes = static_cast<double>(hundredths) / 100.0;
    out = split;
    return true;
}

bool FormatLatitude(double radians, char* out, std::size_t outBytes)
{
    return Format(radians, 2, 'N', 'S', out, outBytes);
}

bool FormatLongitude(double radians, char* out, std::size_t outBytes)
{
    return Format(radians, 3, 'E', 'W', out, outBytes);
}
