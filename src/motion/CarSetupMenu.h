// What the Car Setup window's Options menu does: a unit change converts the
// six speed figures the window holds, and Economy and Performance exclude
// each other. Kept apart from the window so it can be tested without one.
#pragma once

#include "motion/CarSetup.h"

class CSettings;

// new = floor(((old + 0.5) / oldFactor) * newFactor + 0.5) for each speed figure.
void ConvertSpeedFigures(CarSetupFigures& figures, double oldFactor, double newFactor);

// Switches the unit system for the whole program and converts the figures.
void ChooseUnits(CSettings& settings, int units, CarSetupFigures& figures);

// Each toggles its own option and clears the other.
void ToggleEconomy(CSettings& settings);
void TogglePerformance(CSettings& settings);
