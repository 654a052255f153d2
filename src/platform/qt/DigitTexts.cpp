#include "platform/qt/DigitTexts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool SameRun(const StampRun& a, const StampRun& b)
{
    return a.y == b.y && a.x == b.x && a.length == b.length && a.role == b.role;
}

// Compares position by position, so equal runs in another order count as different; Compose sorts
// both lists first for that reason.
bool SameRuns(const std::vector<StampRun>& a, const std::vector<StampRun>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameRun);
}

// Every text of a shape has its glyphs at the same places only if no digit is
// wider than another and no pair of neighbours the shape can hold is kerned
// (a font may kern "ff" and still set "ft" plainly).
bool PlacesAreFixed(const char* text, const QFont& font, const QPaintDevice* device)
{
    // Advances in fractions of a pixel: the glyphs are placed at fractional
    // positions and rounded one by one.
    const QFontMetricsF metrics(font, device);
    const auto advance = [&metrics](char c) { return metrics.horizontalAdvance(QString(QLatin1Char(c))); };
    const qreal digit = advance('0');
    for (char d = '1'; d <= '9'; ++d) {
        if (advance(d) != digit)
            return false;
    }
    const std::string_view digits = "0123456789";
    std::string checked;  // neighbours already checked, two characters each ('#' for the digits)
    for (const char* c = text; c[0] != '\0' && c[1] != '\0'; ++c) {
        const char pair[2] = {IsDigit(c[0]) ? '#' : c[0], IsDigit(c[1]) ? '#' : c[1]};
        bool seen = false;
        for (std::size_t k = 0; k + 1 < checked.size() && !seen; k += 2)
            seen = checked[k] == pair[0] && checked[k + 1] == pair[1];
        if (seen)
            continue;
        checked.append(pair, 2);
        const std::string_view firsts = pair[0] == '#' ? digits : std::string_view(&c[0], 1);
        const std::string_view seconds = pair[1] == '#' ? digits : std::string_view(&c[1], 1);
        for (char a : firsts) {
            for (char b : seconds) {
                const QString both = QString(QLatin1Char(a)) + QLatin1Char(b);
                if (metrics.horizontalAdvance(both) != advance(a) + advance(b))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

void SortRuns(std::vector<StampRun>& runs)
{
    std::sort(runs.begin(), runs.end(), [](const StampRun& a, const StampRun& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
}

bool DigitTexts::Qualifies(const char* text)
{
    if (text == nullptr)
        return false;
    bool digit = false;
    int length = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        // Spaces are turned away because they leave no ink, and Build needs one group of columns
        // per character. A text of 24 characters passes, one of 25 does not.
        if (*c < 0x21 || *c > 0x7E || ++length > kMaxLength)
            return false;
        digit = digit || IsDigit(*c);
    }
    return digit;
}

void DigitTexts::ShapeKey(std::string_view layoutKey, const char* text, std::string& out)
{
    out.assign(layoutKey);
    out.push_back('|');
    for (const char* c = text; *c != '\0'; ++c)
        out.push_back(IsDigit(*c) ? '#' : *c);
}

bool DigitTexts::Build(Shape& shape, const char* text, const QFont& font, Capture& capture)
{
    if (!PlacesAreFixed(text, font, capture.Device()))
        return false;
    const auto length = static_cast<int>(std::strlen(text));
    Stamp stamps[10];
    std::string uniform(text);
    for (int d = 0; d < 10; ++d) {
        for (char& c : uniform) {
            if (IsDigit(c))
                c = static_cast<char>('0' + d);
        }
        stamps[d] = capture.Text(QString::fromLatin1(uniform.c_str()));
        if (!stamps[d].usable || stamps[d].runs.empty())
            return false;
    }

    // The columns that any of the ten texts touches, in groups with an empty
    // column between them: one group per digit and one per run of the other
    // characters (a unit's letters may touch: "ft"), or the shape is refused.
    int left = INT_MAX;
    int right = INT_MIN;
    for (const Stamp& stamp : stamps) {
        for (const StampRun& run : stamp.runs) {
            left = std::min(left, static_cast<int>(run.x));
            right = std::max(right, run.x + run.length - 1);
        }
    }
    std::vector<char> used(static_cast<std::size_t>(right - left + 1), 0);
    for (const Stamp& stamp : stamps) {
        for (const StampRun& run : stamp.runs)
            std::fill_n(used.begin() + (run.x - left), run.length, 1);
    }
    std::vector<int> groupOf(used.size(), -1);
    int groups = 0;
    for (std::size_t x = 0; x < used.size(); ++x) {
        if (!used[x])
            continue;
        if (x == 0 || !used[x - 1])
            ++groups;
        groupOf[x] = groups - 1;
    }
    std::vector<std::vector<StampRun>> split[10];
    for (int d = 0; d < 10; ++d) {
        split[d].assign(static_cast<std::size_t>(groups), {});
        for (const StampRun& run : stamps[d].runs) {
            const int group = groupOf[static_cast<std::size_t>(run.x - left)];
            split[d][static_cast<std::size_t>(group)].push_back(run);
        }
    }
    // A digit's group changes with the digit; the groups of the other
    // characters must stay as they are. Read in order, the groups must be one
    // changing group for each digit and at least one unchanging group for
    // each run of other characters, or the shape is refused.
    const auto changes = [&split](std::size_t group) {
        for (int d = 1; d < 10; ++d) {
            if (!SameRuns(split[d][group], split[0][group]))
                return true;
        }
        return false;
    };
    shape.fixed.clear();
    shape.pieces.assign(static_cast<std::size_t>(length) * 10, {});
    std::size_t next = 0;
    const auto count = static_cast<std::size_t>(groups);
    for (int i = 0; i < length; ++i) {
        if (IsDigit(text[i])) {
            if (next >= count || !changes(next))
                return false;
            for (int d = 0; d < 10; ++d)
                shape.pieces[static_cast<std::size_t>(i) * 10 + static_cast<std::size_t>(d)] = std::move(split[d][next]);
            ++next;
            continue;
        }
        if (i > 0 && !IsDigit(text[i - 1]))
            continue;  // one run of other characters takes its groups at once
        const std::size_t first = next;
        while (next < count && !changes(next)) {
            shape.fixed.insert(shape.fixed.end(), split[0][next].begin(), split[0][next].end());
            ++next;
        }
        if (next == first)
            return false;
    }
    if (next != count)
        return false;
    return true;
}

void DigitTexts::PutTogether(const Shape& shape, const char* text)
{
    m_out.runs.clear();
    m_out.runs.insert(m_out.runs.end(), shape.fixed.begin(), shape.fixed.end());
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        if (!IsDigit(text[i]))
            continue;
        // For "12:30" this picks pieces 1, 12, 33 and 40. Their runs still count from the origin
        // of the captures, so they need no shifting.
        const auto& piece = shape.pieces[i * 10 + static_cast<std::size_t>(text[i] - '0')];
        m_out.runs.insert(m_out.runs.end(), piece.begin(), piece.end());
    }
    m_out.usable = true;
}

const Stamp* DigitTexts::Compose(const std::string& shapeKey, const char* text, const QFont& font, Capture& capture)
{
    auto it = m_shapes.find(shapeKey);
    if (it == m_shapes.end()) {
        // Refused shapes keep their place in the map, so they count towards this limit too.
        if (m_shapes.size() >= kMaxShapes)
            return nullptr;
        it = m_shapes.emplace(shapeKey, Shape{}).first;
    }
    Shape& shape = it->second;
    // Final for this key: the pieces are released, and later calls return null before any capture
    // is made.
    const auto refuse = [&shape] {
        shape.state = State::Refused;
        shape.fixed = {};
        shape.pieces = {};
        return nullptr;
    };
    if (shape.state == State::Refused)
        return nullptr;
    if (shape.state == State::Counting) {
        // With kSightings at 3, the first two calls return null and the third builds the shape and
        // goes on to compose its text.
        if (++shape.sightings < kSightings)
            return nullptr;
        if (!Build(shape, text, font, capture))
            return refuse();
        shape.state = State::Ready;
    }
    PutTogether(shape, text);
    // The building call is itself the first one checked, so sightings 3, 4 and 5 are compared with
    // a real capture and the sixth is not.
    if (shape.checksLeft > 0) {
        --shape.checksLeft;
        m_check = capture.Text(QString::fromLatin1(text));
        // PutTogether appends the fixed characters first and then digit by digit, which is not row
        // order, so both lists are sorted before they are compared.
        SortRuns(m_out.runs);
        SortRuns(m_check.runs);
        if (!m_check.usable || !SameRuns(m_out.runs, m_check.runs))
            return refuse();
    }
    ++m_composed;
    // Points at the member that the next Compose overwrites, so the caller must be done with it by
    // then.
    return &m_out;
}

std::size_t DigitTexts::ReadyShapes() const
{
    return static_cast<std::size_t>(
        std::count_if(m_shapes.begin(), m_shapes.end(), [](const auto& s) { return s.second.state == State::Ready; }));
}

}  // namespace platform
