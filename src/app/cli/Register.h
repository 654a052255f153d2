// dravona --register: makes the registry keys the program needs to start.
#pragma once

namespace cli {

int RunRegister(int argc, char** argv);

}  // namespace cli
