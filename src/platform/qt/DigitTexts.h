// Texts whose digits change from one redraw to the next: a clock, a speed, a
// distance. Each new value would be laid out and shaped again, which costs
// far more than copying pixels, and never seen twice it never gets a stamp of
// its own. A text's "shape" is the text with every digit as '#'. Once a shape
// recurs, each of its ten one-digit texts ("00:00:00" ... "99:99:99") is
// captured and cut into one piece per digit and one per run of the other
// characters ("ft", "km/h"); a text of that shape is then put together from
// the pieces of its own digits.
//
// That is exact only when the font gives every digit one advance and kerns
// no pair of the shape's characters (then every text of the shape has its
// glyphs at the same places), and when a column left empty by all ten texts
// separates each digit from its neighbours. A shape that fails any of these is
// refused and drawn as before; the first texts put together are also checked
// against the painter's own drawing.
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/qt/PixelStamps.h"

namespace platform {

class DigitTexts {
public:
    // A text's stamp as the painter lays it out in the box (runs from the
    // box's top-left), unusable when it cannot be stamped.
    class Capture {
    public:
        virtual Stamp Text(const QString& text) = 0;
        virtual const QPaintDevice* Device() const = 0;  // what the font is measured for

    protected:
        ~Capture() = default;
    };

    static constexpr int kMaxLength = 24;
    static constexpr int kSightings = 3;  // of a shape before it is built
    static constexpr int kChecks = 3;  // texts put together that are checked
    static constexpr std::size_t kMaxShapes = 64;

    // Whether text can be put together at all: printable ASCII without
    // spaces, with at least one digit, and short.
    static bool Qualifies(const char* text);
    // shapeKey: what else decides the layout (font, flags, box) followed by
    // the text with its digits as '#'.
    static void ShapeKey(std::string_view layoutKey, const char* text, std::string& out);

    // The stamp of text put together, or null to draw it some other way.
    // Counts the shape's sightings and builds it when due.
    const Stamp* Compose(const std::string& shapeKey, const char* text, const QFont& font, Capture& capture);

    std::size_t ReadyShapes() const;
    std::size_t Composed() const { return m_composed; }

private:
    enum class State { Counting, Ready, Refused };
    struct Shape {
        State state = State::Counting;
        int sightings = 0;
        int checksLeft = kChecks;
        std::vector<StampRun> fixed;  // the characters that are not digits
        std::vector<std::vector<StampRun>> pieces;  // [position * 10 + digit]
    };

    static bool Build(Shape& shape, const char* text, const QFont& font, Capture& capture);
    void PutTogether(const Shape& shape, const char* text);

    std::unordered_map<std::string, Shape> m_shapes;
    Stamp m_out;  // reused: no allocation per text once its runs fit
    Stamp m_check;
    std::size_t m_composed = 0;
};

// Runs in row and column order, so that two stamps of the same pixels compare equal.
void SortRuns(std::vector<StampRun>& runs);

}  // namespace platform
