// `dravona trips`: the logbook of kept drives as a table or as CSV.
#pragma once

namespace cli {

int RunTrips(int argc, char** argv);

}  // namespace cli
