// The line assembler and the parser over any bytes: no memory or undefined-
// behaviour fault, the carry-over text within its buffer, and (for streams
// without zero bytes) the store as each event shows it the same however the
// bytes are cut into reads.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "gps/ParserHarness.h"

namespace {

using gpstest::ParserHarness;
using gpstest::StoreRecorder;
using gpstest::StoreView;

// Reads of at most kReadChunk bytes, their sizes taken from cut (1..kReadChunk
// each, cycling); cut empty means full reads.
std::vector<StoreView> Run(const std::uint8_t* data, std::size_t size, const std::vector<int>& cut, bool paused)
{
    ParserHarness h;
    StoreRecorder recorder(h.gps);
    const platform::WindowHandle window = h.windows.Register(&recorder);
    h.gps.OpenPort(window);
    std::size_t at = 0;
    std::size_t next = 0;
    while (at < size) {
        std::size_t n = cut.empty() ? kReadChunk : static_cast<std::size_t>(cut[next++ % cut.size()]);
        n = std::min(n, size - at);
        h.gps.ProcessChunk(reinterpret_cast<const char*>(data) + at, static_cast<int>(n), paused);
        at += n;
        const CLineFramer::CarryText& carry = h.gps.Framer().Carry();
        fuzz::Check(strnlen(carry, sizeof carry) <= static_cast<std::size_t>(kCarryBytes),
                    "the carry-over text outgrew its buffer");
    }
    h.windows.Unregister(window);
    recorder.views.push_back(StoreView::Of(h.gps));
    return recorder.views;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the read sizes, whether the worker is paused and
    // whether the checksums are put right; the rest is the stream.
    if (size < 1)
        return 0;
    const std::uint8_t choice = data[0];
    ++data;
    --size;
    std::vector<int> cut;
    std::uint32_t state = choice * 2654435761u + 1;
    for (int i = 0; i < 7; ++i) {
        state = state * 1103515245u + 12345u;
        cut.push_back(1 + static_cast<int>((state >> 16) % kReadChunk));
    }
    const bool paused = (choice & 0x80) != 0;
    std::string stream(reinterpret_cast<const char*>(data), size);
    if ((choice & 0x40) == 0)
        fuzz::FixChecksums(stream);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    const std::vector<StoreView> whole = Run(bytes, size, {}, paused);
    const std::vector<StoreView> pieces = Run(bytes, size, cut, paused);
    // A zero byte ends the read it comes in, by design, so what follows it
    // in that read depends on where the read ends: such streams are checked
    // for memory and arithmetic faults only.
    if (stream.find('\0') != std::string::npos)
        return 0;
    fuzz::Check(whole.size() == pieces.size(), "the number of events depends on the read sizes");
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const std::string difference = whole[i].DifferenceFrom(pieces[i]);
        if (!difference.empty()) {
            std::fprintf(stderr, "event %zu differs: %s\n", i, difference.c_str());
            fuzz::Check(false, "the store depends on the read sizes");
        }
    }
    return 0;
}
