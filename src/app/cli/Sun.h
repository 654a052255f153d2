// dravona sun: where the sun and the moon stand at a given moment and place,
// and their rise and set times, as one JSON object.
#pragma once

namespace cli {

int RunSun(int argc, char** argv);

}  // namespace cli
