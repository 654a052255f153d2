// dravona dump: a receiver log through the line assembler and the parser, one
// JSON line per sentence event with the store as that event finds it.
#pragma once

namespace cli {

int RunDump(int argc, char** argv);

}  // namespace cli
