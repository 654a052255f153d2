// Numbers put together from their digits must be the painter's own pixels:
// every clock second of a day (in steps that put every digit in every place),
// speeds and distances of every length, in the fonts and boxes the screens
// use. Each case is drawn on a surface that puts numbers together and on one
// that only paints, and the pictures compared after every text.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/qt/DigitTexts.h"
#include "platform/qt/QtSurface.h"
#include "support/PixelCount.h"
#include "support/QtApp.h"

using platform::DigitTexts;
using platform::FontId;
using platform::QtSurface;
using testsupport::DifferentPixels;
using platform::Rect;

namespace {

constexpr unsigned kOneLine = platform::kTextSingleLine | platform::kTextNoClip;

struct Series {
    const char* what;
    FontId font;
    Rect box;
    unsigned format;
    std::vector<std::string> texts;
    bool putTogether = true;  // false: the font may join its characters, then it is drawn as before
};

std::vector<std::string> Times()
{
    std::vector<std::string> texts;
    char text[16];
    for (int t = 0; t < 86400; t += 37) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<std::string> Numbers(const char* format, double from, double to, double step)
{
    std::vector<std::string> texts;
    char text[32];
    for (double v = from; v <= to; v += step) {
        std::snprintf(text, sizeof text, format, v);
        texts.emplace_back(text);
    }
    return texts;
}

}  // namespace

TEST(DigitTexts, NumbersPutTogetherAreThePaintersPixels)
{
    testsupport::QtApp();
    const std::vector<Series> series = {
        {"band clock", FontId::Large, {40, 0, 200, 40}, platform::kTextCenter | platform::kTextVCenter | kOneLine, Times()},
        {"band speed", FontId::Large, {40, 0, 200, 40}, platform::kTextCenter | platform::kTextVCenter | kOneLine,
         Numbers("%.1f", 0.0, 260.0, 0.7)},
        {"distance left", FontId::Large, {40, 0, 200, 40}, platform::kTextLeft | kOneLine, Numbers("%.2f", 0.0, 12.0, 0.13)},
        {"distance right", FontId::Medium, {40, 0, 200, 40}, platform::kTextRight | kOneLine,
         Numbers("%.0f", -500.0, 300000.0, 997.0)},
        {"altitude readout", FontId::Medium, {30, 45, 170, 55},
         platform::kTextRight | platform::kTextVCenter | kOneLine, Numbers("%.1fm", 480.0, 560.0, 0.3)},
        // The letters of "ft" touch: the unit goes as one piece.
        {"altitude in feet", FontId::Medium, {30, 45, 170, 55},
         platform::kTextRight | platform::kTextVCenter | kOneLine, Numbers("%.1fft", 1650.0, 1750.0, 0.3)},
        {"small date", FontId::Small, {10, 5, 120, 20}, platform::kTextLeft | kOneLine,
         {"01/01/24", "17/05/24", "29/02/28", "31/12/99", "10/10/10", "23/08/61"}, false},
    };
    for (const Series& s : series) {
        QtSurface composed(240, 60);
        QtSurface painted(240, 60);
        painted.SetStamping(false);
        int differing = 0;
        std::string first;
        for (const std::string& text : s.texts) {
            for (QtSurface* surface : {&composed, &painted}) {
                surface->FillRect({0, 0, 240, 60}, Rgb(0, 0, 40));
                surface->SelectFont(s.font);
                surface->SetTextColour(Rgb(0, 255, 255));
                surface->SetBackgroundOpaque(false);
                surface->DrawText(text.c_str(), s.box, s.format);
            }
            const int n = DifferentPixels(composed.Image(), painted.Image());
            if (n > 0 && first.empty())
                first = text;
            differing += n;
        }
        EXPECT_EQ(differing, 0) << s.what << ", first at \"" << first << '"';
        // Most of them must really have been put together, or this proves nothing.
        if (s.putTogether) {
            EXPECT_GT(composed.ComposedTexts(), s.texts.size() / 2) << s.what;
        }
    }
}

// Text on an opaque background fills the gaps between the glyphs, so no
// column parts one character from the next: it is drawn as before.
TEST(DigitTexts, OpaqueTextIsNotPutTogether)
{
    testsupport::QtApp();
    QtSurface composed(240, 40);
    QtSurface painted(240, 40);
    painted.SetStamping(false);
    for (const std::string& text : Times()) {
        if (text.back() != '7')
            continue;
        for (QtSurface* surface : {&composed, &painted}) {
            surface->SelectFont(FontId::Large);
            surface->SetTextColour(Rgb(255, 255, 0));
            surface->SetBackgroundColour(Rgb(0, 0, 128));
            surface->SetBackgroundOpaque(true);
            surface->DrawText(text.c_str(), {40, 0, 200, 40}, platform::kTextCenter | platform::kTextVCenter | kOneLine);
        }
    }
    EXPECT_EQ(composed.ComposedTexts(), 0u);
    EXPECT_EQ(DifferentPixels(composed.Image(), painted.Image()), 0);
}

TEST(DigitTexts, OnlyShortPrintableTextsWithADigitQualify)
{
    struct Case {
        const char* text;
        bool qualifies;
    };
    const Case cases[] = {
        {"09:34:22", true}, {"102.5", true}, {"-3", true},      {"G05", true},
        {"km/h", false},    {"", false},     {"1 2", false},    {"12\xC2\xB0", false},
        {nullptr, false},   {"1234567890123456789012345", false}, {"123456789012345678901234", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitTexts::Qualifies(c.text), c.qualifies) << (c.text ? c.text : "null");
    std::string key;
    DigitTexts::ShapeKey("T2", "09:34:22", key);
    EXPECT_EQ(key, "T2|##:##:##");
}
