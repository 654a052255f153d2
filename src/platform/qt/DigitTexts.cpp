/*
 * Puts the stamp of a text together from pieces cut out of earlier captures, so that new digits
 * need no new layout. Compose drives it: it counts how often a shape key is seen, has Build
 * capture and cut the ten one-digit texts when the count is reached, and then lets PutTogether
 * gather the runs for the digits at hand. A shape moves from Counting to Ready or Refused, and a
 * refused one stays so. The text passed in must have passed Qualifies, and its key must come from
 * ShapeKey for that same text.
 */
#include "platform/qt/DigitTexts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <climits>
#include <cstring>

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
// wider than another and no pair of its characters is kerned.
bool PlacesAreFixed(const char* text, const QFont& font, const QPaintDevice* device)
{
    // Advances in fractions of a pixel: the glyphs are placed at fractional
    // positions and rounded one by one.
    const QFontMetricsF metrics(font, device);
    // The digits go first so that advance[0] to advance[9] are theirs; the text's other characters
    // follow once each.
    std::string chars = "0123456789";
    for (const char* c = text; *c != '\0'; ++c) {
        if (chars.find(*c) == std::string::npos)
            chars.push_back(*c);
    }
    std::vector<qreal> advance;
    for (char c : chars)
        advance.push_back(metrics.horizontalAdvance(QString(QLatin1Char(c))));
    for (int d = 1; d < 10; ++d) {
        if (advance[static_cast<std::size_t>(d)] != advance[0])
            return false;
    }
    // Both orders of each pair are measured, because kerning can differ between them. For "12:30"
    // that is 11 characters and 121 pairs.
    for (std::size_t a = 0; a < chars.size(); ++a) {
        for (std::size_t b = 0; b < chars.size(); ++b) {
            const QString pair = QString(QLatin1Char(chars[a])) + QLatin1Char(chars[b]);
            if (metrics.horizontalAdvance(pair) != advance[a] + advance[b])
                return false;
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
    // Rewritten in place for each digit: "12:30" becomes "00:00", whose zeros are still digits and
    // so turn into "11:11" on the next pass.
    std::string uniform(text);
    for (int d = 0; d < 10; ++d) {
        for (char& c : uniform) {
            if (IsDigit(c))
                c = static_cast<char>('0' + d);
        }
        stamps[d] = capture.Text(QString::fromLatin1(uniform.c_str()));
        // Without at least one run, left and right would keep their starting extremes and the
        // column count below would be meaningless.
        if (!stamps[d].usable || stamps[d].runs.empty())
            return false;
    }

    // The columns that any of the ten texts touches, in groups with an empty
    // column between them: one group per character, or the shape is refused.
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
        // A group starts at a used column whose left neighbour is empty. Columns used as 1 1 0 1
        // give groups 0 0 -1 1, two in all.
        if (x == 0 || !used[x - 1])
            ++groups;
        groupOf[x] = groups - 1;
    }
    // Touching characters give too few groups, and a character with an empty column inside it, as
    // a double quote may have, gives too many.
    if (groups != length)
        return false;

    std::vector<std::vector<StampRun>> split[10];
    for (int d = 0; d < 10; ++d) {
        split[d].assign(static_cast<std::size_t>(length), {});
        for (const StampRun& run : stamps[d].runs) {
            // A run has no gaps, so all its columns lie in one group and its first column is
            // enough to find it.
            const int group = groupOf[static_cast<std::size_t>(run.x - left)];
            split[d][static_cast<std::size_t>(group)].push_back(run);
        }
    }
    shape.fixed.clear();
    // Ten slots for each position, digit or not, keep the index simple; those of fixed characters
    // stay empty.
    shape.pieces.assign(static_cast<std::size_t>(length) * 10, {});
    for (int i = 0; i < length; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!IsDigit(text[i])) {
            // The characters around the digits must not change with them.
            for (int d = 1; d < 10; ++d) {
                if (!SameRuns(split[d][at], split[0][at]))
                    return false;
            }
            shape.fixed.insert(shape.fixed.end(), split[0][at].begin(), split[0][at].end());
            continue;
        }
        for (int d = 0; d < 10; ++d)
            shape.pieces[at * 10 + static_cast<std::size_t>(d)] = std::move(split[d][at]);
    }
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
