// The picture of one drive: its shape on a plain background beside its speed
// and its altitude against time, with labelled axes. Laid out here as lines
// and texts in picture coordinates (x right, y down), so that one layout
// gives both the SVG written here and the PNG a painter draws from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "logbook/TripText.h"
#include "navigation/TrakStore.h"

namespace logbook {


struct PlotLine {
    std::vector<double> xy;  // x0, y0, x1, y1, ...
    std::uint32_t rgb = 0;
    double width = 1.0;
};

struct PlotText {
    enum class Anchor { Start, Middle, End };
    double x = 0.0;
    double y = 0.0;  // the baseline
    std::string text;
    Anchor anchor = Anchor::Start;
    double size = 12.0;  // pixels
    bool upright = false;  // turned a quarter anticlockwise, for a y axis
};

struct PlotPanel {
    std::string name;  // "route", "speed", "altitude"
    double left = 0, top = 0, width = 0, height = 0;
};

struct PlotPicture {
    int width = 960;
    int height = 600;
    std::uint32_t background = 0xFFFFFF;
    std::vector<PlotPanel> panels;
    std::vector<PlotLine> lines;
    std::vector<PlotText> texts;
};

// points: in the order driven; those TakenMoments leaves out are not drawn.
// The picture is width x height pixels (each 120..8192), laid out for it.
PlotPicture PlotDrive(std::span<const TrakPoint> points, const Units& units, const std::string& title,
                      int width = 960, int height = 600);

std::string PlotSvg(const PlotPicture& picture);

// Steps of 1, 2 or 5 times a power of ten that cut [low, high] into about
// `count` parts: the tick values from the first step at or above low.
std::vector<double> NiceTicks(double low, double high, int count);

}  // namespace logbook
