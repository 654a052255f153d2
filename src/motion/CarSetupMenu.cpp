/*
 * Carries out a change of unit system, applying it to the settings and rescaling the speed figures
 * in place, and switches the two exclusive mark options, which may also both end up off.
 */
#include "motion/CarSetupMenu.h"

#include <climits>
#include <cmath>

#include "settings/Settings.h"

void ConvertSpeedFigures(CarSetupFigures& figures, double oldFactor, double newFactor)
{
    for (int g = 0; g < kGears; ++g) {
        int& figure = figures[kFigureSpeed + g];
        const double converted = std::floor((figure + 0.5) / oldFactor * newFactor + 0.5);
        // A factor of 0 or a figure beyond any speed leaves no usable number.
        figure = converted > INT_MIN && converted < INT_MAX ? static_cast<int>(converted) : 0;
    }
}

void ChooseUnits(CSettings& settings, int units, CarSetupFigures& figures)
{
    // Read before SetUnits, because the figures are still in the unit that goes with this factor.
    const double oldFactor = settings.m_speedFactor;
    settings.SetUnits(units);
    ConvertSpeedFigures(figures, oldFactor, settings.m_speedFactor);
}

void ToggleEconomy(CSettings& settings)
{
    settings.m_economy = !settings.m_economy;
    settings.m_performance = false;
}

void TogglePerformance(CSettings& settings)
{
    settings.m_performance = !settings.m_performance;
    settings.m_economy = false;
}
