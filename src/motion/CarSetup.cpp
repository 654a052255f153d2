/*
 * Converts the car setup between m/s in memory and whole figures in the display unit, and reads
 * and writes those figures as UTF-16LE text. Loading runs from the file's bytes through
 * NarrowUtf16 and strtol into a figure array, which TakeFigures spreads over the members;
 * ToFigures and WriteCarSetupFile go the other way. Both conversions need the speed factor of the
 * unit the figures are in.
 */
#include "motion/CarSetup.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/FileIo.h"
#include "platform/Ui.h"

namespace {

// Twenty numbers take well under this; a longer file is read up to its
// twentieth number.
constexpr std::size_t kMaxFileBytes = 1024;

// UTF-16LE to 8-bit: only digits, signs and blanks matter, so anything outside
// ASCII becomes a character that ends a number.
std::string NarrowUtf16(const std::string& bytes)
{
    std::string text;
    std::size_t i = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE)
        i = 2;  // a byte-order mark some editors add
    // Two bytes make one unit, low byte first: 0x37 0x00 gives 0x37, the digit 7. An odd last byte
    // is dropped.
    for (; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = static_cast<unsigned char>(bytes[i])
                              | static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (unit == 0)
            break;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

std::string WidenToUtf16(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

int RoundToFigure(double value)
{
    const double rounded = std::floor(value + 0.5);
    // Negated so that NaN, which fails both comparisons, also gives 0; casting a value an int
    // cannot hold would be undefined.
    if (!(rounded > INT_MIN && rounded < INT_MAX))
        return 0;
    return static_cast<int>(rounded);
}

}  // namespace

CarSetupFigures CCarSetup::ToFigures(double speedFactor) const
{
    CarSetupFigures figures{};
    for (int g = 0; g < kGears; ++g) {
        figures[kFigureRpm + g] = m_gearRpm[g];
        // m_gearSpeed runs from the 6th gear down, as the file does, so no index is reversed here.
        figures[kFigureSpeed + g] = RoundToFigure(m_gearSpeed[g] * speedFactor);
        figures[kFigureInUse + g] = m_gearInUse[g];
    }
    figures[kFigurePowerRpm] = m_powerRpm;
    figures[kFigureTorqueRpm] = m_torqueRpm;
    return figures;
}

void CCarSetup::TakeFigures(const CarSetupFigures& figures, double speedFactor, int count)
{
    // A count of 8 sets the six engine speeds and the speeds of 6th and 5th gear; a count of 0
    // sets nothing.
    for (int i = 0; i < count && i < kCarSetupFigures; ++i) {
        const int f = figures[i];
        if (i < kFigureSpeed)
            m_gearRpm[i - kFigureRpm] = f;
        else if (i < kFigureInUse)
            m_gearSpeed[i - kFigureSpeed] = f / speedFactor;
        else if (i < kFigurePowerRpm)
            m_gearInUse[i - kFigureInUse] = f;
        else if (i == kFigurePowerRpm)
            m_powerRpm = f;
        else
            m_torqueRpm = f;
    }
}

int ReadCarSetupFile(const std::string& path, CarSetupFigures& figures)
{
    const auto bytes = platform::ReadFileBytes(path, kMaxFileBytes);
    if (!bytes)
        return -1;
    const std::string text = NarrowUtf16(*bytes);
    const char* cursor = text.c_str();
    int count = 0;
    while (count < kCarSetupFigures) {
        char* end = nullptr;
        // strtol leaves errno alone on success, so an old ERANGE must be cleared before each
        // number.
        errno = 0;
        const long value = std::strtol(cursor, &end, 10);
        // From "12.5 30" the first pass takes 12; the next finds ".5", converts nothing and ends
        // the reading with a count of 1.
        if (end == cursor || errno == ERANGE || value < INT_MIN || value > INT_MAX)
            break;
        figures[count++] = static_cast<int>(value);
        cursor = end;
    }
    return count;
}

bool WriteCarSetupFile(const std::string& path, const CarSetupFigures& figures)
{
    std::string text;
    for (int i = 0; i < kCarSetupFigures; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, i == 0 ? "%d" : " %d", figures[i]);
        text += number;
    }
    return platform::WriteFileAtomically(path, WidenToUtf16(text));
}

bool LoadCarSetup(const std::string& path, CCarSetup& setup, double speedFactor,
                  platform::Ui& ui)
{
    CarSetupFigures figures{};
    const int count = ReadCarSetupFile(path, figures);
    if (count < 0) {
        ui.ShowMessage("Dravona", "File not loaded", platform::MessageIcon::Error);
        return false;
    }
    setup.TakeFigures(figures, speedFactor, count);
    return true;
}
