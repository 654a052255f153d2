#pragma once

#include <string>

namespace testsupport {

// 50 ms of silence, 8 kHz mono 16 bit: a file that decodes, for a machine
// that may have no sound card.
inline std::string SilentWav()
{
    auto le = [](std::string& s, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const unsigned dataBytes = 800;
    std::string w = "RIFF";
    le(w, 36 + dataBytes, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);  // PCM
    le(w, 1, 2);  // mono
    le(w, 8000, 4);
    le(w, 16000, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, dataBytes, 4);
    w += std::string(dataBytes, '\0');
    return w;
}

}  // namespace testsupport
