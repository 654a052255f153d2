// Line assembly against a plain model of it on long random streams of good
// sentences and junk (high bytes, lone CR and LF, runs of hundreds of bytes
// without a line end), read in random sizes: a line is the text between two
// LF less a CR just before the LF, one of 166 characters or more is dropped,
// and the carry-over text never outgrows its buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ParserHarness.h"

namespace {

using gpstest::Line;
using gpstest::ParserHarness;
using gpstest::StoreRecorder;
using gpstest::StoreView;

// Counted without the LF and the CR before it, so a line of 167 bytes with both still passes.
constexpr int kLongestLine = 165;

// On average six pieces in ten are sentences, three are junk of up to 39 bytes and one is junk of
// up to 399. Junk that does not end in LF forms one line with the piece after it.
std::string RandomStream(std::mt19937& random)
{
    static const std::vector<std::string> kSentences = {
        Line("GPRMC,123520,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W"),
        Line("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
        Line("GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45"),
        Line("GPGSV,2,2,08,15,40,083,46,16,17,308,41,17,07,344,39,18,22,228,45"),
        "$GPRMC,000000.000,V,,,,,,,,,*00\r\n",
        "GPGGA,1,2,3*00\r\n",
    };
    // The index below leaves out the array's closing zero. A zero byte in the stream would cut a
    // line short in ThroughModel, which passes lines as C strings.
    static const char kJunk[] = "$*,.0123456789ABCDEFGPRMCGGASV\r\n\r\n \xff\x80\x01";
    std::string stream;
    for (int piece = 0; piece < 3000; ++piece) {
        const int kind = static_cast<int>(random() % 10);
        if (kind < 6) {
            stream += kSentences[random() % kSentences.size()];
        } else {
            const int length = kind == 9 ? static_cast<int>(random() % 400) : static_cast<int>(random() % 40);
            for (int i = 0; i < length; ++i)
                stream += kJunk[random() % (sizeof kJunk - 1)];
        }
    }
    return stream;
}

std::vector<StoreView> ThroughChunks(const std::string& stream, std::mt19937& random)
{
    ParserHarness h;
    StoreRecorder recorder(h.gps);
    const platform::WindowHandle window = h.windows.Register(&recorder);
    h.gps.OpenPort(window);
    std::size_t at = 0;
    while (at < stream.size()) {
        // From 1 to kReadChunk bytes, so a cut can fall anywhere, even between CR and LF; the last
        // read shrinks to what is left.
        const std::size_t n = std::min<std::size_t>(1 + random() % kReadChunk, stream.size() - at);
        h.gps.ProcessChunk(stream.data() + at, static_cast<int>(n), false);
        at += n;
        const CLineFramer::CarryText& carry = h.gps.Framer().Carry();
        EXPECT_LE(strnlen(carry, sizeof carry), static_cast<std::size_t>(kCarryBytes));
    }
    h.windows.Unregister(window);
    return recorder.views;
}

// Cuts the whole stream into lines itself and hands them straight to the parser, so that a
// difference from ThroughChunks points to the framing. Text after the last LF is not parsed, as
// its line is unfinished.
std::vector<StoreView> ThroughModel(const std::string& stream)
{
    ParserHarness h;
    StoreRecorder recorder(h.gps);
    const platform::WindowHandle window = h.windows.Register(&recorder);
    h.gps.OpenPort(window);
    std::size_t start = 0;
    for (std::size_t end = stream.find('\n'); end != std::string::npos; end = stream.find('\n', start)) {
        std::string line = stream.substr(start, end - start);
        // Only one CR goes: "A\r\r\n" leaves "A\r".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() <= static_cast<std::size_t>(kLongestLine))
            h.gps.ParseSentence(line.c_str(), false);
        start = end + 1;
    }
    h.windows.Unregister(window);
    return recorder.views;
}

TEST(ParserFraming, RandomStreamsMatchTheModel)
{
    // The fixed seed gives the same streams and cuts on every run, so a failing round can be
    // repeated.
    std::mt19937 random(20261216);
    for (int round = 0; round < 20; ++round) {
        const std::string stream = RandomStream(random);
        const std::vector<StoreView> model = ThroughModel(stream);
        const std::vector<StoreView> chunks = ThroughChunks(stream, random);
        ASSERT_GT(model.size(), 100u) << "the stream should hold plenty of good sentences";
        // Must stop the test on unequal counts, as the loop indexes chunks by the model's size.
        ASSERT_EQ(chunks.size(), model.size()) << "round " << round;
        for (std::size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(chunks[i].DifferenceFrom(model[i]), "") << "round " << round << ", event " << i;
    }
}

TEST(ParserFraming, EndlessJunkNeverOutgrowsTheCarry)
{
    ParserHarness h;
    std::mt19937 random(7);
    char chunk[kReadChunk];
    for (int read = 0; read < 20000; ++read) {
        // A zero byte would end strnlen early and hide an overlong carry.
        for (char& c : chunk)
            c = static_cast<char>(1 + random() % 255);  // no zero byte, and never LF below
        for (char& c : chunk) {
            if (c == '\n')
                c = 'x';
        }
        h.gps.ProcessChunk(chunk, kReadChunk, false);
        const CLineFramer::CarryText& carry = h.gps.Framer().Carry();
        ASSERT_LE(strnlen(carry, sizeof carry), static_cast<std::size_t>(kCarryBytes));
    }
    // The leading CR LF ends the junk line, which is far over the limit and dropped; without it
    // the GGA would be joined to the junk. The drop must not count as a bad message.
    h.Feed("\r\n" + Line("GPGGA,123519,,,,,,,,545.4,M,,,,"));
    EXPECT_EQ(h.updates.Ids().size(), 1u) << "the junk went with its line end, the next sentence came through";
    EXPECT_EQ(h.gps.GetBadMessages(), 0);
}

}  // namespace
