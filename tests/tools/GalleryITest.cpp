#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "support/TestPaths.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

unsigned BigEndian32(const std::string& bytes, std::size_t at)
{
    unsigned value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

}  // namespace

// The README's pictures are remade by the script: it must still run and draw
// every screen and band mode as a whole 240 x 320 display, and two panels.
TEST(Gallery, ScriptDrawsEveryScreen)
{
    testsupport::ScratchDir dir;
    const std::string command = std::string(DRAVONA_MAKE_GALLERY) + " '" + DRAVONA_BINARY + "' '" + dir.File("") +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const char* const names[] = {
        "upper-1-satellites", "upper-2-map",           "upper-3-speed",           "upper-4-acceleration",
        "upper-5-clock",      "lower-1-satellites",    "lower-2-speed-history",   "lower-3-altitude-history",
        "lower-4-date",       "lower-5-heading",       "band-1-local-time",       "band-2-speed",
        "band-3-route",
    };
    for (const char* name : names) {
        const std::string png = ReadAll(dir.File(std::string(name) + ".png"));
        ASSERT_GT(png.size(), 2000u) << name;
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
        EXPECT_EQ(BigEndian32(png, 16), 240u) << name;
        EXPECT_EQ(BigEndian32(png, 20), 320u) << name;
    }
    // The two panels at their own sizes.
    for (const auto& [name, width, height] : {std::tuple{"panel-800x480", 800u, 480u},
                                              std::tuple{"panel-480x800", 480u, 800u}}) {
        const std::string png = ReadAll(dir.File(std::string(name) + ".png"));
        ASSERT_GT(png.size(), 2000u) << name;
        EXPECT_EQ(BigEndian32(png, 16), width) << name;
        EXPECT_EQ(BigEndian32(png, 20), height) << name;
    }
    // The band's three modes differ from each other, and the Speed and
    // Acceleration screens from the background others may still show.
    const std::string speed = ReadAll(dir.File("upper-3-speed.png"));
    const std::string acceleration = ReadAll(dir.File("upper-4-acceleration.png"));
    const std::string time = ReadAll(dir.File("band-1-local-time.png"));
    const std::string distances = ReadAll(dir.File("band-3-route.png"));
    EXPECT_TRUE(speed != acceleration);
    EXPECT_TRUE(time != ReadAll(dir.File("band-2-speed.png")));
    EXPECT_TRUE(time != distances);
}
