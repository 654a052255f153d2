// A drive's picture painted as pixels, for the Trips window and for PNG files.
#pragma once

#include <QImage>

#include "logbook/DrivePlot.h"

QImage PaintPlot(const logbook::PlotPicture& picture);
