// The play-sound service: plays one sound file to its end before returning.
// A missing file, an unreadable one or an absent output device make the call
// return after doing nothing; the caller never learns which, as on the device.
#pragma once

namespace platform {

class Sound {
public:
    virtual ~Sound() = default;
    // The name goes straight to the decoder as a path, never through a shell.
    virtual void PlaySync(const char* path) = 0;
};

}  // namespace platform
