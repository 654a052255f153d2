#include "app/cli/Commands.h"

#include <cstdio>
#include <cstring>

namespace cli {

namespace {

const Command kCommands[] = {
    {"--help", "this list", PrintHelp},
    {nullptr, nullptr, nullptr},
};

}  // namespace

const Command* CommandTable()
{
    return kCommands;
}

int RunCommand(int argc, char** argv)
{
    if (argc < 2)
        return -1;
    for (const Command* c = kCommands; c->name != nullptr; ++c) {
        if (std::strcmp(argv[1], c->name) == 0)
            return c->run(argc - 1, argv + 1);
    }
    return -1;
}

int PrintHelp(int, char**)
{
    std::printf("Usage: dravona [OPTION | COMMAND [ARGS]]\n\n"
                "Without arguments, starts the trip computer.\n\n");
    for (const Command* c = kCommands; c->name != nullptr; ++c)
        std::printf("  %-12s %s\n", c->name, c->summary);
    std::printf("\nEach command takes --help.\n");
    return 0;
}

}  // namespace cli
