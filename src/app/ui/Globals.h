// The program's long-lived objects, constructed in this order after the
// platform services and destroyed in reverse, after every worker has ended.
#pragma once

#include "app/ColourSet.h"
#include "app/Settings.h"
#include "astro/LocalTimeOffset.h"
#include "display/LowerScreens.h"
#include "gps/GpsInterface.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"

struct CGlobals {
    CGlobals(platform::SerialPortOpener& ports, platform::WindowTable& windows);
    ~CGlobals();
    CGlobals(const CGlobals&) = delete;
    CGlobals& operator=(const CGlobals&) = delete;

    CGpsInterface gps;
    CColourSet daySet;
    CColourSet nightSet;
    CSettings settings;
    CTrakStore oldTrak;
    LocalTimeOffset timeOffset;  // holds the time-zone name
    CMotionHistory motion;
    CTrakStore presentTrak;
    CLowerScreens lowerScreens;
};

// The tracks by their names, for as long as the globals live.
extern CTrakStore* g_presentTrak;
extern CTrakStore* g_oldTrak;
