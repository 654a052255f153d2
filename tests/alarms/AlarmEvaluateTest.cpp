/*
 * Tests when time, speed and proximity alarms sound and how they arm again. The fixture puts the
 * track's origin at the present position, fills a list through the Add helpers and runs one
 * evaluation with each call of Pass. Time between passes is not simulated: the tests count passes
 * and read an alarm's rearmCounter to see how many it still has to skip. The recording sound keeps
 * the paths played, in order, which shows which alarms went off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "alarms/AlarmList.h"
#include "navigation/TrakStore.h"
#include "support/RecordingSound.h"

namespace {

// Sydney, where the tests stand; the course is degrees clockwise from north.
constexpr double kHereLat = -33.87 * kDegToRad;
constexpr double kHereLon = 151.21 * kDegToRad;

class AlarmEvaluate : public ::testing::Test {
protected:
    // The origin is also the position that Pass reports, so the offsets given to PointAt are
    // distances from the car.
    void SetUp() override { m_trak.SetOrigin(kHereLat, kHereLon); }

    // A point whose projection lies east and north of here by the given metres.
    void PointAt(double east, double north, double& lat, double& lon) const
    {
        double radius = 0.0;
        double originLon = 0.0;
        double originLat = 0.0;
        m_trak.GetProjection(radius, originLon, originLat);
        // Undoes the projection by taking the arcsine of each offset over its radius. The latitude
        // must come first, because the east offset is scaled by the cosine of the point's own
        // latitude, not the origin's.
        lat = originLat + std::asin(north / (radius * (1.0 - 0.00669437)));
        lon = originLon + std::asin(east / (radius * std::cos(lat)));
    }

    // The default sound differs for each kind of alarm, so the recorded paths tell which kind went
    // off.
    int AddProximity(double east, double north, double radius, const char* sound = "/p.wav")
    {
        AlarmEntry e;
        e.type = kAlarmProximity;
        PointAt(east, north, e.latitude, e.longitude);
        e.radius = radius;
        std::strcpy(e.soundFile, sound);
        return m_list.Add(e);
    }

    int AddTime(const char* time, const char* sound = "/t.wav")
    {
        AlarmEntry e;
        e.type = kAlarmTime;
        std::strcpy(e.timeText, time);
        std::strcpy(e.soundFile, sound);
        return m_list.Add(e);
    }

    int AddSpeed(double value, const char* sound = "/s.wav")
    {
        AlarmEntry e;
        e.type = kAlarmSpeed;
        e.value = value;
        std::strcpy(e.soundFile, sound);
        return m_list.Add(e);
    }

    // The car stays at the origin in each pass; only the time, speed and course change. The result
    // tells whether an alarm sounded.
    bool Pass(const char* time, double speed, double course = 0.0)
    {
        return m_list.Evaluate(time, kHereLat, kHereLon, speed, course, m_trak, m_sound);
    }

    // Reads the counter from a copy of the entry: 0 is armed, a positive number is the passes
    // still to be skipped, and kDisarmed waits for the alarm's own condition to arm it again.
    int Counter(int index) const
    {
        AlarmEntry e;
        EXPECT_TRUE(m_list.Get(index, e));
        return e.rearmCounter;
    }

    std::size_t Sounded() const { return m_sound.Played().size(); }

    CTrakStore m_trak;
    CAlarmList m_list;
    testsupport::RecordingSound m_sound;
};

struct TimeCase {
    const char* name;
    const char* localTime;
    bool sounds;
    int counterAfter;
};

// GoogleTest finds this by argument lookup, so it must share the struct's namespace. Without it a
// failure would print the struct as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlarmEvaluateTime : public AlarmEvaluate, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(AlarmEvaluateTime, AlarmAtHalfPastSeven)
{
    const TimeCase& c = GetParam();
    AddTime("07:30");
    EXPECT_EQ(Pass(c.localTime, 0.0), c.sounds);
    EXPECT_EQ(Sounded(), c.sounds ? 1u : 0u);
    EXPECT_EQ(Counter(0), c.counterAfter);
}

// The cases pin both edges of the window. An alarm for 07:30 sounds from 07:30:00 to at least
// 07:30:29; at 07:30:30 it neither sounds nor disarms, and from 07:30:31 it is disarmed without a
// sound. GoogleTest takes only letters, digits and underscores in the names the lambda returns.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmEvaluateTime,
    ::testing::Values(TimeCase{"OnTheMinuteSounds", "07:30:00", true, kDisarmed},
                      TimeCase{"TwentyNineSecondsLateSounds", "07:30:29", true, kDisarmed},
                      TimeCase{"ThirtySecondsLateChangesNothing", "07:30:30", false, 0},
                      TimeCase{"ThirtyOneSecondsLateDisarmsSilently", "07:30:31", false, kDisarmed},
                      TimeCase{"OneSecondEarlyStaysArmed", "07:29:59", false, 0},
                      TimeCase{"HoursLaterDisarmsSilently", "21:00:00", false, kDisarmed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlarmEvaluate, TimeAlarmSoundsOnceUntilReplaced)
{
    AddTime("07:30");
    EXPECT_FALSE(Pass("07:29:59", 0.0));
    EXPECT_TRUE(Pass("07:30:00", 0.0));
    EXPECT_FALSE(Pass("07:30:01", 0.0));
    EXPECT_EQ(Sounded(), 1u);
    // The copy carries the disarmed counter, so the sound after Replace shows that replacing an
    // entry arms it again whatever counter comes with it.
    AlarmEntry e;
    ASSERT_TRUE(m_list.Get(0, e));
    ASSERT_TRUE(m_list.Replace(0, e));
    EXPECT_TRUE(Pass("07:30:02", 0.0));
}

TEST_F(AlarmEvaluate, SpeedAlarmDisarmsAndReArmsAfterFallingMoreThanOneBelow)
{
    // The threshold is 27.78. Staying at 28.0 does not sound twice, and 26.5 is 1.28 below, more
    // than the one needed, so the counter starts at 10.
    AddSpeed(27.78);
    EXPECT_TRUE(Pass("12:00:00", 28.0));
    EXPECT_EQ(Counter(0), kDisarmed);
    EXPECT_FALSE(Pass("12:00:00", 28.0));
    EXPECT_FALSE(Pass("12:00:00", 27.0));  // only 0.78 below
    EXPECT_EQ(Counter(0), kDisarmed);
    EXPECT_FALSE(Pass("12:00:00", 26.5));
    EXPECT_EQ(Counter(0), 10);
    // Ten passes (five seconds) are skipped, fast as the car may be again.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(Pass("12:00:00", 30.0)) << "pass " << i;
    EXPECT_EQ(Counter(0), 0);
    // The counter has just reached 0, so this is the first pass that compares the speed again.
    EXPECT_TRUE(Pass("12:00:00", 30.0));
    EXPECT_EQ(Sounded(), 2u);
}

TEST_F(AlarmEvaluate, SpeedAlarmSoundsAtTheThresholdItself)
{
    AddSpeed(20.0);
    EXPECT_FALSE(Pass("12:00:00", 19.99));
    EXPECT_TRUE(Pass("12:00:00", 20.0));
}

TEST_F(AlarmEvaluate, ProximityWithARadiusRepeatsEveryMinuteWhileInside)
{
    // The two points lie one metre either side of the 100 metre radius, so only the first may
    // sound.
    AddProximity(0.0, 99.0, 100.0);
    AddProximity(101.0, 0.0, 100.0, "/outside.wav");
    EXPECT_TRUE(Pass("12:00:00", 0.0));
    EXPECT_EQ(Counter(0), 120);
    EXPECT_EQ(Counter(1), 0);
    // At two passes a second, 120 skipped passes make the minute. The car never leaves the circle,
    // so the repeat does not depend on entering it anew.
    for (int i = 0; i < 120; ++i)
        ASSERT_FALSE(Pass("12:00:00", 0.0)) << "pass " << i;
    EXPECT_TRUE(Pass("12:00:00", 0.0));
    EXPECT_EQ(m_sound.Played(), (std::vector<std::string>{"/p.wav", "/p.wav"}));
}

struct ApproachCase {
    const char* name;
    double east;
    double north;
    double course;
    bool sounds;
};

void PrintTo(const ApproachCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlarmEvaluateApproach : public AlarmEvaluate,
                              public ::testing::WithParamInterface<ApproachCase> {};

// With a radius of 0 the reach comes from the speed: 20 metres a second for 60 seconds is 1200
// metres, so 1100 ahead sounds and 1300 does not.
TEST_P(AlarmEvaluateApproach, NoRadiusWarnsWithinOneMinuteOfTravel)
{
    const ApproachCase& c = GetParam();
    AddProximity(c.east, c.north, 0.0);
    EXPECT_EQ(Pass("12:00:00", 20.0, c.course), c.sounds);
    EXPECT_EQ(Counter(0), c.sounds ? 120 : 0);
}

// The same 1100 metres east sounds on course 90 but not on course 0, so direction counts as well
// as distance.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmEvaluateApproach,
    ::testing::Values(ApproachCase{"AheadWithinAMinuteSounds", 0.0, 1100.0, 0.0, true},
                      ApproachCase{"AheadBeyondAMinuteIsSilent", 0.0, 1300.0, 0.0, false},
                      ApproachCase{"BehindIsSilent", 0.0, -500.0, 0.0, false},
                      ApproachCase{"AheadEastboundSounds", 1100.0, 0.0, 90.0, true},
                      ApproachCase{"AbeamIsSilent", 1100.0, 0.0, 0.0, false},
                      ApproachCase{"AheadSouthboundSounds", 0.0, -1100.0, 180.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlarmEvaluate, ApproachNeedsMovement)
{
    // The point is only 10 metres ahead, but at speed 0 a minute's travel covers no distance.
    AddProximity(0.0, 10.0, 0.0);
    EXPECT_FALSE(Pass("12:00:00", 0.0));
}

TEST(AlarmEvaluateWithoutReference, ProximityWaitsArmedUntilTheTrackHasAnOrigin)
{
    CTrakStore trak;
    CAlarmList list;
    testsupport::RecordingSound sound;
    AlarmEntry e;
    e.type = kAlarmProximity;
    e.latitude = kHereLat;
    e.longitude = kHereLon;
    e.radius = 100.0;
    list.Add(e);
    // The alarm lies exactly at the present position, so only the missing origin can keep it
    // silent. The counter must stay at 0, or the pass after SetOrigin would be skipped.
    EXPECT_FALSE(list.Evaluate("12:00:00", kHereLat, kHereLon, 10.0, 0.0, trak, sound));
    AlarmEntry out;
    ASSERT_TRUE(list.Get(0, out));
    EXPECT_EQ(out.rearmCounter, 0);
    trak.SetOrigin(kHereLat, kHereLon);
    EXPECT_TRUE(list.Evaluate("12:00:00", kHereLat, kHereLon, 10.0, 0.0, trak, sound));
    // A present position the store never had is no position either.
    ASSERT_TRUE(list.Replace(0, e));
    EXPECT_FALSE(list.Evaluate("12:00:00", kTrakEmpty, kTrakEmpty, 10.0, 0.0, trak, sound));
}

TEST_F(AlarmEvaluate, SoundsPlayInListOrderAndOnlyForAlarmsThatWentOff)
{
    // At 08:59:10 and speed 15 the first, third and fifth alarms are due: 15 is above 10, 20
    // metres is inside 50, and 08:59 is ten seconds past. The other two wait for 09:00 and for
    // speed 40.
    AddSpeed(10.0, "/first.wav");
    AddTime("09:00", "/not-yet.wav");
    AddProximity(0.0, 20.0, 50.0, "/third.wav");
    AddSpeed(40.0, "/too-fast.wav");
    AddTime("08:59", "/fourth.wav");
    EXPECT_TRUE(Pass("08:59:10", 15.0));
    EXPECT_EQ(m_sound.Played(),
              (std::vector<std::string>{"/first.wav", "/third.wav", "/fourth.wav"}));
}

TEST_F(AlarmEvaluate, EmptyListNeverSounds)
{
    EXPECT_FALSE(Pass("08:59:10", 15.0));
    EXPECT_EQ(Sounded(), 0u);
}

}  // namespace
