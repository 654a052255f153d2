// The program's command-line entry points. Each subcommand lives in a file of
// its own and is listed once, in the table of Commands.cpp.
#pragma once

namespace cli {

struct Command {
    const char* name;  // "dump", "--register", ...
    const char* summary;  // one line for --help
    int (*run)(int argc, char** argv);  // argv[0] is the command name
};

// The table, ended by an entry whose name is null.
const Command* CommandTable();

// Runs the command argv[1] names; -1 when it names none.
int RunCommand(int argc, char** argv);

int PrintHelp(int argc, char** argv);
int PrintVersion(int argc, char** argv);

}  // namespace cli
