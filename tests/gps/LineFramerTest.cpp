// The line framer on its own: reads become lines at LF or CR LF however the
// bytes are cut, and a line too long for the carry-over room is dropped with
// its line end while the next one is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gps/LineFramer.h"

namespace {

// Feeds bytes to a line framer and compares the lines it hands out, and the text it still carries,
// with the expected ones. Read gives one chunk to Take and then asks NextLine until it returns
// false, so the finished lines of a read are collected before more bytes arrive; InReads does this
// for a stream cut into equal pieces and joins the results. CarryOf shows the unfinished rest. The
// reads of one stream must go through the same framer, because the carry lives in it.
std::vector<std::string> Read(CLineFramer& framer, const std::string& bytes)
{
    std::vector<std::string> lines;
    framer.Take(bytes.data(), static_cast<int>(bytes.size()));
    while (framer.NextLine())
        lines.emplace_back(framer.Line());
    return lines;
}

// The stream in reads of `size` bytes (the last one shorter).
std::vector<std::string> InReads(CLineFramer& framer, const std::string& stream, std::size_t size)
{
    std::vector<std::string> lines;
    // A size of zero would never advance. substr clips the last piece, so 8 bytes in reads of 7
    // arrive as 7 and 1.
    for (std::size_t at = 0; at < stream.size(); at += size) {
        const std::vector<std::string> got = Read(framer, stream.substr(at, size));
        lines.insert(lines.end(), got.begin(), got.end());
    }
    return lines;
}

std::string CarryOf(const CLineFramer& framer)
{
    const CLineFramer::CarryText& carry = framer.Carry();
    // carry is a reference to the array, so sizeof is the room of the whole array and bounds the
    // search for the zero byte.
    return std::string(carry, strnlen(carry, sizeof carry));
}

TEST(LineFramer, ALineSplitAtAnyTwoBytePositionsComesOutWhole)
{
    const std::string stream = "$GPGGA,1,2*4F\r\n$GPRMC,3*5A\n$GPGSV,4*00\r\n";
    const std::vector<std::string> expected = {"$GPGGA,1,2*4F", "$GPRMC,3*5A", "$GPGSV,4*00"};
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        // Starting at first allows an empty middle read. The stream has 40 bytes, and a cut at 14
        // falls between the first CR and its LF.
        for (std::size_t second = first; second <= stream.size(); ++second) {
            CLineFramer framer;
            std::vector<std::string> lines = Read(framer, stream.substr(0, first));
            for (const std::string& part : {stream.substr(first, second - first), stream.substr(second)}) {
                const std::vector<std::string> got = Read(framer, part);
                lines.insert(lines.end(), got.begin(), got.end());
            }
            ASSERT_EQ(lines, expected) << "cut at " << first << " and " << second;
            ASSERT_EQ(CarryOf(framer), "") << "cut at " << first << " and " << second;
        }
    }
}

struct StreamCase {
    const char* name;
    std::string stream;
    std::vector<std::string> lines;
    std::string carried;  // left over at the end
};

const std::string kLongest(kCarryBytes - 1, 'y');  // the longest line kept
const std::string kTooLong(kCarryBytes, 'x');

// In the last case kCarryBytes + 21 bytes follow the LF: the first kCarryBytes - 1 stay, the z
// takes the last place and the 21 between are lost.
const StreamCase kStreamCases[] = {
    {"CR LF and LF both end a line", "a\r\nb\nc\r\n", {"a", "b", "c"}, ""},
    {"a CR alone is part of the line", "a\rb\n", {"a\rb"}, ""},
    {"empty lines are lines", "\n\r\n", {"", ""}, ""},
    {"text without a line end is carried", "a\nbcd", {"a"}, "bcd"},
    {"a line too long is dropped and the next kept", kTooLong + "\r\nnext\r\n", {"next"}, ""},
    {"a line too long without its CR is dropped too", kTooLong + "\nnext\n", {"next"}, ""},
    {"far too long a line is dropped and the next kept", std::string(700, 'x') + "\r\nnext\n", {"next"}, ""},
    {"the longest line kept is cut to the working copy", kLongest + "\r\nnext\n",
     {std::string(kLineChars, 'y'), "next"}, ""},
    {"a carry past its room keeps its first bytes and the newest",
     "a\n" + std::string(kCarryBytes + 20, 'x') + "z", {"a"}, std::string(kCarryBytes - 1, 'x') + "z"},
};

TEST(LineFramer, LinesAreTheSameInReadsOfAnySize)
{
    for (const StreamCase& c : kStreamCases) {
        // The expected lines do not depend on the size: "a\r\nb\nc\r\n" in reads of 7 leaves its
        // final LF alone in the second read.
        for (const std::size_t size : {1u, 2u, 7u, 41u, static_cast<unsigned>(kReadChunk)}) {
            CLineFramer framer;
            EXPECT_EQ(InReads(framer, c.stream, size), c.lines) << c.name << ", reads of " << size;
            EXPECT_EQ(CarryOf(framer), c.carried) << c.name << ", reads of " << size;
        }
    }
}

TEST(LineFramer, AReadEndsAtItsFirstZeroByte)
{
    CLineFramer framer;
    const char bytes[] = "ab\0cd\n";
    // sizeof counts the terminator too, 7 bytes in all, so Take is told 6 and the LF lies within
    // the given length.
    framer.Take(bytes, static_cast<int>(sizeof bytes - 1));
    EXPECT_FALSE(framer.NextLine());
    EXPECT_EQ(CarryOf(framer), "ab");
    // Getting "abc" proves that "cd" and its LF were dropped, not kept for later.
    EXPECT_EQ(Read(framer, "c\n"), (std::vector<std::string>{"abc"}));
}

}  // namespace
