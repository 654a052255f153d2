#pragma once

namespace cli {

// dravona render LOG --epochs N --upper U --lower L [--band B] --out FILE.png
int RunRender(int argc, char** argv);

}  // namespace cli
