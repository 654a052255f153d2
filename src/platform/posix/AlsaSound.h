// The play-sound service on Linux: libsndfile decodes the file, the ALSA
// "default" device plays it and the call returns once it has drained. Both
// libraries are loaded by the first call.
#pragma once

#include "platform/Sound.h"

namespace platform {

class AlsaSound : public Sound {
public:
    // Only regular files are opened: a named pipe or a device would hold the
    // caller for as long as nobody writes to it.
    void PlaySync(const char* path) override;
};

}  // namespace platform
