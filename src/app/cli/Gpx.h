// dravona gpx: converts tracks, waypoints and routes to and from GPX 1.1.
#pragma once

namespace cli {

int RunGpx(int argc, char** argv);

}  // namespace cli
