// The lists, tracks and settings the navigation windows work on, with a
// scripted Ui, for the offscreen window tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "alarms/AlarmList.h"
#include "navigation/RouteList.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "navigation/ui/NavigationContext.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"
#include "widgets/ReportList.h"

namespace navtest {

// GoogleTest builds a new fixture for each test, so lists, messages and settings changed by one
// test do not reach the next.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() : settings(day, night)
    {
        // Qt needs its application object before the first widget, so this comes before a test
        // body can build a window.
        testsupport::QtApp();
        settings.SetUnits(0);  // kph and km
        settings.m_lastWaypointFile[0] = settings.m_lastRouteFile[0] = settings.m_lastTrakFile[0] = '\0';
        settings.m_lastAlarmFile[0] = '\0';
    }

    // Waypoints named by the letters of names, a little apart.
    void AddWaypoints(const std::string& names)
    {
        for (char c : names) {
            // The letter sets every value: C is two steps from A and gets 0.5002, 0.1002 and 200
            // m. Letters below 'A' would give a negative proximity.
            const double step = (c - 'A') * 0.0001;
            waypoints.AddWaypoint(100.0 * (c - 'A'), 0.5 + step, 0.1 + step, std::string(1, c), std::string(1, c));
        }
    }
    void SetRoute(const std::string& names)
    {
        // Removes the first point until that fails, which empties the route.
        while (route.RemovePoint(0)) {
        }
        for (char c : names)
            route.AppendPoint(0.5, 0.1, std::string(1, c));
    }
    std::string RouteNames() const
    {
        std::string names;
        RoutePoint p;
        // GetPoint returns false past the last point, and that ends the loop.
        for (int i = 0; route.GetPoint(i, p); ++i)
            names += p.name;
        return names;
    }
    // Joins the first column without separators, so one-letter names compare as "ABC".
    static std::string RowNames(const CReportList& list)
    {
        std::string names;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            names += list.topLevelItem(i)->text(0).toStdString();
        return names;
    }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : ui.Messages())
            texts.push_back(m.text);
        return texts;
    }

    // Members are built in the order they are declared: the colour sets before the settings that
    // take them, and context after everything it is given.
    CColourSet day, night;
    CSettings settings;
    testsupport::ScriptedUi ui;
    CTrakStore presentTrak, oldTrak;
    CWaypointList waypoints;
    CRouteList route;
    CAlarmList alarms;
    NavigationContext context{settings, ui, presentTrak, oldTrak, waypoints, route, alarms};
    testsupport::ScratchDir dir;
};

}  // namespace navtest
