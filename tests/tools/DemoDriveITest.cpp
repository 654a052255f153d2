/*
 * Guards the demo drive file: one test regenerates it and compares the bytes, the other reads it
 * sentence by sentence to check line endings, checksums and overall length.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestPaths.h"

namespace {

// Binary mode keeps CR LF intact. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The shipped drive must be exactly what the generator makes, so that it can be
// remade and changed through the tool alone.
TEST(DemoDrive, ShippedFileIsTheGeneratorsOutput)
{
    testsupport::ScratchDir dir;
    const std::string out = dir.File("drive.nmea");
    const std::string command = std::string(DRAVONA_MAKE_DEMO_DRIVE) + " '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string made = ReadAll(out);
    ASSERT_FALSE(made.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both whole files.
    EXPECT_TRUE(made == ReadAll(DRAVONA_DEMO_DRIVE)) << "run make-demo-drive demo/demo-drive.nmea";
}

TEST(DemoDrive, EverySentenceIsWellFormedAndEpochsEndWithRmc)
{
    std::istringstream lines(ReadAll(DRAVONA_DEMO_DRIVE));
    std::string line;
    int epochs = 0;
    int sentences = 0;
    std::string last;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        // getline removes only the LF, so the CR must still be there.
        ASSERT_EQ(line.back(), '\r') << "receivers end sentences with CR LF";
        line.pop_back();
        ASSERT_EQ(line[0], '$');
        const auto star = line.find('*');
        ASSERT_NE(star, std::string::npos);
        unsigned char x = 0;
        // The checksum is the XOR of the characters between $ and *. For "$AB*03", 0x41 ^ 0x42
        // gives 0x03.
        for (std::size_t i = 1; i < star; ++i)
            x ^= static_cast<unsigned char>(line[i]);
        EXPECT_EQ(std::strtoul(line.c_str() + star + 1, nullptr, 16), x) << line;
        ++sentences;
        last = line.substr(0, 6);
        if (last == "$GPRMC")
            ++epochs;
    }
    // After the loop last holds the file's final sentence, so the drive may not stop in the middle
    // of an epoch.
    EXPECT_EQ(last, "$GPRMC");
    EXPECT_GE(epochs, 600) << "at least ten minutes at 1 Hz";
    EXPECT_LE(epochs, 1200);
    // More than four sentences per epoch on average: 600 epochs need at least 2401.
    EXPECT_GT(sentences, epochs * 4);
}
