#include "platform/qt/ChangedParts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr int kMostBands = 64;
constexpr int kMostParts = 128;
// No piece hashes to this value (see PieceHash), so it marks a piece whose
// shown pixels are not known.
constexpr std::uint64_t kUnknown = 0;

// One per word of a piece, so that moving pixels within it changes the hash.
// A word equal to its salt would make its product zero whatever its partner
// holds; no salt has an alpha byte of 0xFF, which every pixel of an opaque
// picture has, so that cannot happen.
constexpr std::array<std::uint64_t, 8> kSalt = {
    0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull,
    0x452821E638D01377ull, 0xBE5466CF34E90C6Cull, 0xC0AC29B7C97C50DDull, 0x3F84D5B5B5470917ull,
};

__extension__ using Wide = unsigned __int128;

std::uint64_t Mix(std::uint64_t a, std::uint64_t b)
{
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// A negative top marks a band with no open run. The starting left and right lose to any real
// column in the first min and max.
struct Run {
    int top = -1;
    int bottom = -1;
    int left = std::numeric_limits<int>::max();
    int right = -1;
};

std::int64_t Area(const QRect& r)
{
    return static_cast<std::int64_t>(r.width()) * r.height();
}

}  // namespace

void ShownPicture::Forget()
{
    std::fill(m_hashes.begin(), m_hashes.end(), kUnknown);
    m_anyKnown = false;
}

bool ShownPicture::Fits(const QImage& now) const
{
    return !m_hashes.empty() && now.size() == m_size && now.format() == m_format;
}

namespace {

// The hash of `length` bytes of a row. Pairs of words are multiplied as 128
// bits and folded: unlike a sum, no change of a few bits cancels out. Wider
// pieces go round the salts again.
inline std::uint64_t HashPiece(const uchar* bytes, std::size_t length)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ length;
    std::size_t i = 0;
    std::size_t k = 0;
    for (; i + 16 <= length; i += 16, k += 2) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, bytes + i, 8);
        std::memcpy(&b, bytes + i + 8, 8);
        h += Mix(a ^ kSalt[k % kSalt.size()], b ^ kSalt[(k + 1) % kSalt.size()]);
    }
    if (i < length) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        const std::size_t left = length - i;
        std::memcpy(&a, bytes + i, std::min<std::size_t>(left, 8));
        if (left > 8)
            std::memcpy(&b, bytes + i + 8, left - 8);
        h += Mix(a ^ kSalt[6], b ^ kSalt[7]);
    }
    return h == kUnknown ? 1 : h;
}

// The common piece, 16 pixels, with its four products side by side.
inline std::uint64_t HashBand(const uchar* bytes)
{
    std::uint64_t w[8];
    std::memcpy(w, bytes, sizeof w);
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ 64u;
    h += Mix(w[0] ^ kSalt[0], w[1] ^ kSalt[1]) + Mix(w[2] ^ kSalt[2], w[3] ^ kSalt[3]) +
         Mix(w[4] ^ kSalt[4], w[5] ^ kSalt[5]) + Mix(w[6] ^ kSalt[6], w[7] ^ kSalt[7]);
    // Only compared for equality, never spread over buckets: no final mix.
    return h == kUnknown ? 1 : h;
}

}  // namespace

std::uint64_t ShownPicture::PieceHash(const uchar* row, int band) const
{
    const int x0 = band * m_bandWidth;
    const int n = std::min(m_bandWidth, m_size.width() - x0);
    const uchar* bytes = row + static_cast<std::ptrdiff_t>(x0) * 4;
    return n == kChangedPartsBandColumns ? HashBand(bytes) : HashPiece(bytes, static_cast<std::size_t>(n) * 4);
}

void ShownPicture::AppendChangedParts(const QImage& now, const QPoint& offset, std::vector<QRect>& out) const
{
    if (now.isNull())
        return;
    if (!Fits(now) || !m_anyKnown || now.depth() != 32) {
        out.push_back(now.rect().translated(offset));
        return;
    }
    const int width = m_size.width();
    std::array<Run, kMostBands> runs{};
    std::array<QRect, kMostParts> parts;
    int count = 0;
    const auto close = [&](Run& run) {
        if (run.top < 0)
            return;
        const QRect r(run.left, run.top, run.right - run.left + 1, run.bottom - run.top + 1);
        if (count < kMostParts)
            parts[static_cast<std::size_t>(count++)] = r;
        else
            out.push_back(r.translated(offset));
        run = Run{};
    };

    const std::uint64_t* shown = m_hashes.data();
    const uchar* row = now.constBits();
    const auto stride = static_cast<std::ptrdiff_t>(now.bytesPerLine());
    // Bands of the common width, hashed without a call.
    const int fullBands = m_bandWidth == kChangedPartsBandColumns ? m_size.width() / kChangedPartsBandColumns : 0;
    for (int y = 0; y < m_size.height(); ++y, shown += m_bands, row += stride) {
        for (int k = 0; k < m_bands; ++k) {
            const std::uint64_t h = k < fullBands ? HashBand(row + static_cast<std::ptrdiff_t>(k) * 64) : PieceHash(row, k);
            if (h == shown[k])
                continue;
            Run& run = runs[static_cast<std::size_t>(k)];
            if (run.top >= 0 && y - run.bottom - 1 > kChangedPartsJoinRows)
                close(run);
            if (run.top < 0)
                run.top = y;
            run.bottom = y;
            run.left = k * m_bandWidth;
            run.right = std::min(width, (k + 1) * m_bandWidth) - 1;
        }
    }
    for (int k = 0; k < m_bands; ++k)
        close(runs[static_cast<std::size_t>(k)]);

    // Neighbouring parts whose joint rectangle is hardly bigger than the two
    // go as one: each rectangle costs a request and a paint of its own.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count; ++i) {
            QRect& kept = parts[static_cast<std::size_t>(i)];
            for (int j = i + 1; j < count; ++j) {
                QRect& other = parts[static_cast<std::size_t>(j)];
                // Both are whole rectangles, so their union is plain bounds.
                const QRect joint(QPoint(std::min(kept.left(), other.left()), std::min(kept.top(), other.top())),
                                  QPoint(std::max(kept.right(), other.right()),
                                         std::max(kept.bottom(), other.bottom())));
                if (Area(joint) > Area(kept) + Area(other) + kChangedPartsMergeSlack)
                    continue;
                kept = joint;
                other = parts[static_cast<std::size_t>(--count)];
                merged = true;
                --j;
            }
        }
    }
    for (int i = 0; i < count; ++i)
        out.push_back(parts[static_cast<std::size_t>(i)].translated(offset));
}

void ShownPicture::Painted(const QImage& now, const QRect& part)
{
    if (now.isNull() || now.depth() != 32)
        return;
    if (!Fits(now)) {
        m_size = now.size();
        m_format = now.format();
        m_bandWidth = kChangedPartsBandColumns;
        if ((m_size.width() + m_bandWidth - 1) / m_bandWidth > kMostBands)
            m_bandWidth = (m_size.width() + kMostBands - 1) / kMostBands;
        m_bands = (m_size.width() + m_bandWidth - 1) / m_bandWidth;
        m_hashes.assign(static_cast<std::size_t>(m_bands) * static_cast<std::size_t>(m_size.height()), kUnknown);
        m_anyKnown = false;
    }
    const QRect painted = part & now.rect();
    if (painted.isEmpty())
        return;
    const int firstBand = painted.left() / m_bandWidth;
    const int lastBand = painted.right() / m_bandWidth;
    for (int y = painted.top(); y <= painted.bottom(); ++y) {
        std::uint64_t* row = m_hashes.data() + static_cast<std::ptrdiff_t>(y) * m_bands;
        for (int k = firstBand; k <= lastBand; ++k) {
            const int x0 = k * m_bandWidth;
            const int x1 = std::min(m_size.width(), x0 + m_bandWidth) - 1;
            const bool whole = painted.left() <= x0 && painted.right() >= x1;
            row[k] = whole ? PieceHash(now.constScanLine(y), k) : kUnknown;
            m_anyKnown = m_anyKnown || whole;
        }
    }
}

}  // namespace platform
