// dravona render --window NAME --out FILE.png: one window, opened offscreen on
// the files the registry names, written as a picture.
#pragma once

namespace cli {

int RunRenderWindow(int argc, char** argv);

}  // namespace cli
