// The main display's behaviour over recording surfaces, with the models it
// reads, for the display's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "alarms/AlarmList.h"
#include "display/MainDisplay.h"
#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "settings/Settings.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"

class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture()
        : settings(day, night),
          gps(ports, settings, windows),
          motion(settings),
          upper(240, 180),
          band(240, 40),
          lower(240, 100),
          display({settings, gps, motion, trak, lowerScreens, nullptr, &alarms, &waypoints}, {upper, band, lower})
    {
    }

    // Stores one sentence as the worker would (no events: nobody is registered).
    void Feed(const std::string& body) { gps.ParseSentence(NmeaSentence(body, false).c_str(), false); }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::FakeSerialOpener ports;  // no port: sentences are fed directly
    platform::WindowTable windows;
    CGpsInterface gps;
    CMotionHistory motion;
    CTrakStore trak;
    CLowerScreens lowerScreens;
    CAlarmList alarms;
    CWaypointList waypoints;
    testsupport::RecordingSurface upper;
    testsupport::RecordingSurface band;
    testsupport::RecordingSurface lower;
    CMainDisplay display;
};
