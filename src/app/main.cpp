// The program: a headless command when one is named, otherwise the trip computer.
#include <cstdio>

#include "app/cli/Commands.h"

int main(int argc, char** argv)
{
    const int status = cli::RunCommand(argc, argv);
    if (status >= 0)
        return status;
    if (argc >= 2) {
        std::fprintf(stderr, "dravona: unknown command '%s' (see dravona --help)\n", argv[1]);
        return 2;
    }
    std::fprintf(stderr, "dravona: the dashboard is not built yet; see dravona --help\n");
    return 1;
}
