// dravona record: replays a receiver log through the GPS parser, records the
// track as the main display would, and saves it as a ".trk" file.
#pragma once

namespace cli {

int RunRecord(int argc, char** argv);

}  // namespace cli
