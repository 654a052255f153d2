#include "platform/posix/AlsaSound.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileIo.h"
#include "support/SilentWav.h"
#include "support/TestPaths.h"

namespace {

bool Mapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(library) != std::string::npos;
}

// The codec libraries cost memory and start-up time for a sound that may
// never play, so they must come in with the first sound and not before.
TEST(AlsaSound, LoadsItsLibrariesOnlyWhenASoundPlays)
{
    testsupport::ScratchDir dir;
    const std::string wav = dir.File("silence.wav");
    ASSERT_TRUE(platform::WriteFileAtomically(wav, testsupport::SilentWav()));

    platform::AlsaSound sound;
    sound.PlaySync(dir.File("missing.wav").c_str());
    EXPECT_FALSE(Mapped("libsndfile.so"));
    EXPECT_FALSE(Mapped("libasound.so"));

    // Without a sound card the file still decodes; the call just returns.
    sound.PlaySync(wav.c_str());
    EXPECT_TRUE(Mapped("libsndfile.so"));
    EXPECT_TRUE(Mapped("libasound.so"));
}

}  // namespace
