#include "settings/ColourFile.h"

#include <string>

#include "platform/FileIo.h"
#include "platform/Ui.h"
#include "settings/ColourSet.h"
#include "settings/ScanCursor.h"
#include "settings/Settings.h"

namespace {

// Room for the longest file the writer makes: fourteen eight-digit colours,
// each with its blank, in 16-bit text. A shorter limit would cut the last
// colours of such a file and turn them black at the next load.
constexpr std::size_t kReadLimit = 2 * CColourSet::kElementCount * 9 * 2;
constexpr int kValues = 2 * CColourSet::kElementCount;
constexpr int kLargestColour = 0xFFFFFF;

// The numbers and blanks of the file as 8-bit text. The text ends at a zero
// code unit, as a C string would; other code units outside 7-bit ASCII can be
// part of no number and become a character that stops the scan.
std::string NarrowFromUtf16Le(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = static_cast<unsigned char>(bytes[i]) |
                              (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8);
        if (unit == 0)
            break;
        text += unit < 0x80 ? static_cast<char>(unit) : '\x7f';
    }
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Every number of a whole file is followed by a blank, so a number still
// running when the read limit was reached has lost digits: it is treated as
// missing rather than read as a wrong colour.
void DropCutNumber(std::string& text)
{
    while (!text.empty() && !IsBlank(text.back()))
        text.pop_back();
}

void AppendUtf16Le(std::string& out, const std::string& text)
{
    for (char c : text) {
        out += c;
        out += '\0';
    }
}

}  // namespace

ColoursRead ReadColours(const char* path, CColourSet& daySet, CColourSet& nightSet, int* outOfRange)
{
    if (path == nullptr)
        return ColoursRead::NotFound;
    const std::optional<std::string> bytes = platform::ReadFileBytes(path, kReadLimit);
    if (!bytes)
        return ColoursRead::NotFound;
    std::string text = NarrowFromUtf16Le(*bytes);
    if (bytes->size() == kReadLimit)
        DropCutNumber(text);

    int values[kValues] = {};
    ScanCursor in(text);
    int rejected = 0;
    for (int& value : values) {
        if (!in.Int(value))
            return ColoursRead::NotColours;
        // Not a colour: stored as black, so that what is saved reads back the
        // same.
        if (value < 0 || value > kLargestColour) {
            value = 0;
            ++rejected;
        }
    }
    if (outOfRange != nullptr)
        *outOfRange = rejected;
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        nightSet.SetColour(e, static_cast<Colour>(values[e]));
        daySet.SetColour(e, static_cast<Colour>(values[CColourSet::kElementCount + e]));
    }
    return ColoursRead::Loaded;
}

bool LoadColours(const char* path, CColourSet& daySet, CColourSet& nightSet, int* outOfRange)
{
    return ReadColours(path, daySet, nightSet, outOfRange) == ColoursRead::Loaded;
}

bool LoadColours(const char* path, CColourSet& daySet, CColourSet& nightSet, platform::Ui& ui)
{
    int outOfRange = 0;
    const ColoursRead read = ReadColours(path, daySet, nightSet, &outOfRange);
    if (read != ColoursRead::Loaded) {
        ui.ShowMessage(kAppCaption, read == ColoursRead::NotFound ? kColoursNotFound : kNotAColoursFile,
                       platform::MessageIcon::Error);
        return false;
    }
    if (outOfRange > 0)
        ui.ShowMessage(kAppCaption, kColoursOutOfRange, platform::MessageIcon::Exclamation);
    return true;
}

bool SaveColours(const char* path, const CColourSet& daySet, const CColourSet& nightSet)
{
    std::string text;
    for (const CColourSet* set : {&nightSet, &daySet}) {
        for (int e = 0; e < CColourSet::kElementCount; ++e) {
            text += std::to_string(static_cast<int>(set->GetColour(e)));
            text += ' ';
        }
    }
    std::string bytes;
    AppendUtf16Le(bytes, text);
    return platform::WriteFileAtomically(path, bytes);
}
