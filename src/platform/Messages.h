// A thread or window message: the number and its two parameters, as posted.
#pragma once

#include <cstdint>

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;

struct Message {
    unsigned id = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

}  // namespace platform
