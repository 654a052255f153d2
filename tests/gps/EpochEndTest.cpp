// Which sentence closes an epoch, learned from the receiver's order and
// pauses, and the worker's events of an epoch going out together behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gps/EpochEnd.h"
#include "gps/GpsMessages.h"
#include "gps/ParserHarness.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using Clock = CEpochEnd::Clock;
using gpstest::Sentence;

// One epoch's sentences at time hhmmss; "GSVn/m" stands for a GSV group part.
std::vector<std::string> EpochOf(const std::vector<std::string>& order, int second)
{
    char time[16];
    std::snprintf(time, sizeof time, "1235%02d.00", second % 60);
    std::vector<std::string> out;
    for (const std::string& s : order) {
        if (s == "RMC")
            out.push_back(Sentence(std::string("GPRMC,") + time + ",A,4807.038,N,01131.000,E,022.4,084.4,161226,,"));
        else if (s == "GGA")
            out.push_back(Sentence(std::string("GPGGA,") + time + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
        else if (s == "GNS")
            out.push_back(Sentence(std::string("GNGNS,") + time + ",4807.038,N,01131.000,E,AA,08,0.9,545.4,46.9,,"));
        else if (s == "GSA")
            out.push_back(Sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,1.8,0.9,1.5"));
        else if (s == "VTG")
            out.push_back(Sentence("GPVTG,084.4,T,,M,022.4,N,041.5,K,A"));
        else if (s.rfind("GSV", 0) == 0)
            out.push_back(Sentence("GPGSV," + s.substr(3, 1) + "," + s.substr(5, 1) + ",08,04,67,123,45"));
    }
    return out;
}

struct Fed {
    int closes = 0;              // sentences the learner called closing
    int epochsClosedTwice = 0;   // epochs with more than one
    std::string closer;          // what it learned at the end
    std::vector<int> closeAt;    // index in the epoch of each close
};

// Feeds `epochs` epochs; within one the sentences come `within` apart, and
// the epoch's first sentence `between` after the previous epoch's last.
Fed Feed(const std::vector<std::string>& order, int epochs, Clock::duration within, Clock::duration between)
{
    CEpochEnd learner;
    Fed fed;
    Clock::time_point at{};
    for (int e = 0; e < epochs; ++e) {
        const std::vector<std::string> sentences = EpochOf(order, e);
        int inEpoch = 0;
        for (std::size_t i = 0; i < sentences.size(); ++i) {
            at += i == 0 ? between : within;
            if (learner.Note(sentences[i].c_str(), at)) {
                ++fed.closes;
                ++inEpoch;
                fed.closeAt.push_back(static_cast<int>(i));
            }
        }
        fed.epochsClosedTwice += inEpoch > 1 ? 1 : 0;
    }
    fed.closer = learner.Closer();
    return fed;
}

struct OrderCase {
    const char* name;
    std::vector<std::string> order;
    Clock::duration within;
    Clock::duration between;
    const char* closer;  // expected learned closer
    int closeIndex;      // where in the epoch it stands
};

TEST(EpochEndTest, LearnsTheLastSentenceOfCommonOrdersAndPacings)
{
    const std::vector<OrderCase> cases = {
        // Evenly paced: every pause alike, the closer is the sentence before the next time.
        {"RMC first, even", {"RMC", "GGA", "GSV3/1", "GSV3/2", "GSV3/3"}, 200ms, 200ms, "GPGSV+", 4},
        {"RMC first, 10 Hz even", {"RMC", "GGA", "GSV3/1", "GSV3/2", "GSV3/3"}, 20ms, 20ms, "GPGSV+", 4},
        {"GGA first, GSA in the middle, burst", {"GGA", "GSA", "GSV2/1", "GSV2/2", "RMC", "VTG"}, 1ms, 900ms, "GPVTG", 5},
        // Satellites before the first timed sentence: only the pause tells
        // that the GSV belong to the coming epoch.
        {"GSV first, burst", {"GSV2/1", "GSV2/2", "GNS", "VTG", "GSA", "GGA", "RMC"}, 2ms, 800ms, "GPRMC", 6},
        {"GSA first, burst", {"GSA", "RMC", "GGA", "GSV2/1", "GSV2/2"}, 0ms, 1000ms, "GPGSV+", 4},
        // Evenly paced with the satellites first: it closes on the sentence
        // before the time changes, still once an epoch.
        {"GSV first, even", {"GSV2/1", "GSV2/2", "GGA", "RMC"}, 250ms, 250ms, "GPGSV+", 1},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Fed fed = Feed(c.order, 12, c.within, c.between);
        EXPECT_EQ(fed.closer, c.closer);
        EXPECT_EQ(fed.epochsClosedTwice, 0);
        // Two epochs to learn, one more before the first close can be seen.
        EXPECT_GE(fed.closes, 12 - 3);
        for (int at : fed.closeAt)
            EXPECT_EQ(at, c.closeIndex);
    }
}

// An epoch whose last sentence never came is over when the next epoch's
// first timed sentence arrives, and only then; epochs that close are never
// reported open, whatever stands before their first time.
TEST(EpochEndTest, AnEpochThatLostItsLastSentenceEndsWhenTheNextBegins)
{
    struct Case {
        const char* name;
        std::vector<std::string> order;
        Clock::duration within;
        Clock::duration between;
        int firstTimed;  // index of the next epoch's first timed sentence
    };
    const std::vector<Case> cases = {
        {"RMC first, burst", {"RMC", "GGA", "GSA", "GSV2/1", "GSV2/2"}, 1ms, 900ms, 0},
        {"GSV first, burst", {"GSV2/1", "GSV2/2", "GNS", "VTG", "GSA", "GGA", "RMC"}, 2ms, 800ms, 2},
        {"RMC first, even", {"RMC", "GGA", "GSV3/1", "GSV3/2", "GSV3/3"}, 200ms, 200ms, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEpochEnd learner;
        Clock::time_point at{};
        int open = 0;
        const auto feed = [&](const std::vector<std::string>& sentences, int& openAt) {
            openAt = -1;
            for (std::size_t i = 0; i < sentences.size(); ++i) {
                at += i == 0 ? c.between : c.within;
                learner.Note(sentences[i].c_str(), at);
                if (learner.EndedOpen()) {
                    ++open;
                    openAt = static_cast<int>(i);
                }
            }
        };
        int openAt = -1;
        for (int e = 0; e < 6; ++e)
            feed(EpochOf(c.order, e), openAt);
        ASSERT_TRUE(learner.Learned());
        EXPECT_EQ(open, 0) << "epochs that closed were reported open";
        std::vector<std::string> cut = EpochOf(c.order, 6);
        cut.pop_back();
        feed(cut, openAt);
        EXPECT_EQ(open, 0) << "reported before the next epoch began";
        feed(EpochOf(c.order, 7), openAt);
        EXPECT_EQ(open, 1);
        EXPECT_EQ(openAt, c.firstTimed);
        feed(EpochOf(c.order, 8), openAt);
        EXPECT_EQ(open, 1) << "the epoch after the cut one closed";
    }
}

TEST(EpochEndTest, NothingIsLearnedWithoutTimesOrWithAnOrderThatKeepsChanging)
{
    // Times that never change (a receiver repeating its last fix) and no times at all.
    CEpochEnd frozen;
    CEpochEnd timeless;
    Clock::time_point at{};
    for (int e = 0; e < 10; ++e) {
        for (const std::string& s : EpochOf({"RMC", "GGA", "GSV1/1"}, 7)) {
            at += 100ms;
            EXPECT_FALSE(frozen.Note(s.c_str(), at));
        }
        for (const std::string& s : EpochOf({"GSA", "VTG", "GSV1/1"}, e)) {
            at += 100ms;
            EXPECT_FALSE(timeless.Note(s.c_str(), at));
        }
    }
    EXPECT_FALSE(frozen.Learned());
    EXPECT_FALSE(timeless.Learned());

    // Every other epoch ends on another sentence: never learned, never a close.
    CEpochEnd alternating;
    for (int e = 0; e < 20; ++e) {
        const auto sentences = EpochOf(e % 2 == 0 ? std::vector<std::string>{"RMC", "GGA"}
                                                  : std::vector<std::string>{"RMC", "GGA", "GSV1/1"}, e);
        for (std::size_t i = 0; i < sentences.size(); ++i) {
            at += i == 0 ? 900ms : 5ms;
            EXPECT_FALSE(alternating.Note(sentences[i].c_str(), at)) << e;
        }
    }
}

TEST(EpochEndTest, UnlearnsWhenTheOrderChangesAndLearnsTheNewOne)
{
    CEpochEnd learner;
    Clock::time_point at{};
    auto feed = [&](const std::vector<std::string>& order, int first, int count) {
        int closes = 0;
        for (int e = first; e < first + count; ++e) {
            const auto sentences = EpochOf(order, e);
            for (std::size_t i = 0; i < sentences.size(); ++i) {
                at += i == 0 ? 900ms : 5ms;
                closes += learner.Note(sentences[i].c_str(), at) ? 1 : 0;
            }
        }
        return closes;
    };
    feed({"RMC", "GGA", "GSV1/1"}, 0, 6);
    EXPECT_STREQ(learner.Closer(), "GPGSV+");
    // One odd epoch (a lost sentence) keeps what was learned.
    feed({"RMC", "GGA"}, 6, 1);
    EXPECT_STREQ(learner.Closer(), "GPGSV+");
    feed({"RMC", "GGA", "GSV1/1"}, 7, 2);
    // The receiver set to send GSA last.
    EXPECT_GE(feed({"RMC", "GGA", "GSV1/1", "GSA"}, 9, 10), 10 - 5);
    EXPECT_STREQ(learner.Closer(), "GPGSA");
}

TEST(EpochEndTest, MalformedSentencesNeitherCrashNorCountAsTimes)
{
    CEpochEnd learner;
    Clock::time_point at{};
    const char* odd[] = {"", "$", "$GPRMC", "$GPRMC,", "$GPRMC,12a519,A*00", "$GPRMC,1235*00", "*",
                         "$GPGSV,3*11", "$GPGSV,,*22", "$GPGLL,4807.038,N*33", "$TOOLONGADDRESSFIELD,123519*44",
                         "$GPRMC,123519.9999999999999999999999,A*55", "$GPGGA,99999a,*66"};
    for (int round = 0; round < 5; ++round) {
        for (const char* s : odd) {
            at += 100ms;
            learner.Note(s, at);
        }
    }
    EXPECT_FALSE(learner.Learned());
}

// Every real receiver, each fix read as one burst and the next a second
// later: an epoch is never closed twice, and receivers that keep one order
// are learned.
TEST(EpochEndTest, RealReceiversCloseEachEpochAtMostOnce)
{
    const std::vector<std::string> logs = testsupport::NmeaLogs();
    if (logs.empty()) {
        GTEST_SKIP() << "no receiver logs (DRAVONA_NMEA_DIR)";
    }
    int learned = 0;
    for (const std::string& path : logs) {
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::vector<std::string> sentences;
        while (std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            if (!line.empty() && line[0] == '$')
                sentences.push_back(line);
        }
        CEpochEnd learner;
        Clock::time_point at{};
        std::string time;
        int epochs = 0;
        int closesThisEpoch = 0;
        int twice = 0;
        int closes = 0;
        bool untimed = false;
        for (const std::string& s : sentences) {
            // An epoch is a run of sentences under one time; each begins a
            // burst of its own, a second after the last. Epochs whose timed
            // sentences come empty (no fix) cannot be told apart here, so
            // their closes are not counted.
            const bool timed = s.size() > 7 && (s.compare(3, 4, "RMC,") == 0 || s.compare(3, 4, "GGA,") == 0 ||
                                                s.compare(3, 4, "GNS,") == 0);
            const std::string field = timed ? s.substr(7, s.find_first_of(",*", 7) - 7) : "";
            untimed = untimed || (timed && field.empty());
            if (timed && !field.empty() && field != time) {
                time = field;
                at += 1s;
                ++epochs;
                twice += closesThisEpoch > 1 ? 1 : 0;
                closesThisEpoch = 0;
                untimed = false;
            } else {
                at += 1ms;
            }
            if (learner.Note(s.c_str(), at) && !untimed) {
                ++closes;
                ++closesThisEpoch;
            }
        }
        // One log repeats a time for two fixes, each rightly closed.
        EXPECT_LE(twice, 1) << "closes " << closes << " epochs " << epochs;
        EXPECT_LE(closes, epochs + 1);
        learned += learner.Learned() ? 1 : 0;
    }
    // Most receivers keep one order from fix to fix.
    EXPECT_GE(learned, static_cast<int>(logs.size()) / 2);
}

// The worker's side: held events go out in their order, the epoch's end
// behind them, and nothing is lost when holding stops.
TEST(EpochEndTest, HeldEventsGoOutTogetherInOrderAndNoneIsLost)
{
    gpstest::ParserHarness h;
    h.gps.SetEpochHolding(true);
    const int epochs = 8;
    std::vector<unsigned> expected;
    for (int e = 0; e < epochs; ++e) {
        for (const std::string& s : EpochOf({"RMC", "GGA", "GSA", "GSV2/1", "GSV2/2"}, e))
            h.Feed(s + "\r\n");
        expected.insert(expected.end(), {WM_GPS_RMC, WM_GPS_GGA, WM_GPS_GSV});
    }
    // Learned after two epochs: from the third on each epoch ends with its GSV group.
    ASSERT_TRUE(h.gps.EpochEnd().Learned());
    const std::vector<unsigned> ids = h.updates.Ids();
    std::vector<unsigned> events;
    int ends = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == WM_GPS_EPOCH_END) {
            ++ends;
            ASSERT_GT(i, 0u);
            EXPECT_EQ(ids[i - 1], WM_GPS_GSV) << "an epoch ends after its last event";
        } else {
            events.push_back(ids[i]);
        }
    }
    EXPECT_GE(ends, epochs - 3);
    EXPECT_LE(ends, epochs);
    // The epoch in hand is held until holding ends, then goes out whole.
    h.gps.SetEpochHolding(false);
    const std::vector<unsigned> all = h.updates.Ids();
    events.clear();
    for (unsigned id : all) {
        if (id != WM_GPS_EPOCH_END)
            events.push_back(id);
    }
    EXPECT_EQ(events, expected);
    EXPECT_EQ(all.back(), WM_GPS_EPOCH_END);
}

// A receiver that drops an epoch's last sentence: that epoch's events go out
// as the next epoch begins instead of waiting for the next one's close.
TEST(EpochEndTest, HeldEventsOfAnEpochCutShortGoOutAsTheNextBegins)
{
    gpstest::ParserHarness h;
    h.gps.SetEpochHolding(true);
    const std::vector<std::string> order = {"RMC", "GGA", "GSA", "GSV2/1", "GSV2/2"};
    for (int e = 0; e < 5; ++e) {
        for (const std::string& s : EpochOf(order, e))
            h.Feed(s + "\r\n");
    }
    ASSERT_TRUE(h.gps.EpochEnd().Learned());
    std::vector<std::string> cut = EpochOf(order, 5);
    cut.pop_back();
    const std::size_t before = h.updates.Ids().size();
    for (const std::string& s : cut)
        h.Feed(s + "\r\n");
    EXPECT_EQ(h.updates.Ids().size(), before) << "held until the epoch is known to be over";
    const std::vector<std::string> next = EpochOf(order, 6);
    h.Feed(next[0] + "\r\n");
    const auto since = [&] {
        const std::vector<unsigned> ids = h.updates.Ids();
        return std::vector<unsigned>(ids.begin() + static_cast<std::ptrdiff_t>(before), ids.end());
    };
    std::vector<unsigned> got = since();
    EXPECT_EQ(got, (std::vector<unsigned>{WM_GPS_RMC, WM_GPS_GGA, WM_GPS_EPOCH_END}))
        << "the cut epoch's events, and not yet the next epoch's RMC";
    for (std::size_t i = 1; i < next.size(); ++i)
        h.Feed(next[i] + "\r\n");
    got = since();
    EXPECT_EQ(got, (std::vector<unsigned>{WM_GPS_RMC, WM_GPS_GGA, WM_GPS_EPOCH_END, WM_GPS_RMC, WM_GPS_GGA,
                                          WM_GPS_GSV, WM_GPS_EPOCH_END}));
}

// An epoch whose last sentence is dropped (damaged on the line, or a value out
// of range) still reaches the window at once with the rest of its events,
// and the learned end of the epochs stays.
TEST(EpochEndTest, DroppedClosingSentenceStillDeliversTheEpoch)
{
    struct Drop {
        const char* name;
        std::string (*spoil)(const std::string& rmc);
    };
    const Drop drops[] = {
        {"checksum", [](const std::string& rmc) { return rmc.substr(0, rmc.size() - 2) + "00"; }},
        {"speed out of range",
         [](const std::string& rmc) {
             const std::string body = rmc.substr(1, rmc.find('*') - 1);
             const std::size_t speed = body.find(",022.4,");
             return Sentence(body.substr(0, speed) + ",121007" + body.substr(speed + 6));
         }},
    };
    const std::vector<std::string> order = {"GGA", "GSA", "GSV2/1", "GSV2/2", "RMC"};
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.name);
        gpstest::ParserHarness h;
        h.gps.SetEpochHolding(true);
        for (int e = 0; e < 5; ++e) {
            for (const std::string& s : EpochOf(order, e))
                h.Feed(s + "\r\n");
        }
        ASSERT_STREQ(h.gps.EpochEnd().Closer(), "GPRMC");
        std::vector<std::string> spoilt = EpochOf(order, 5);
        ASSERT_NE(drop.spoil(spoilt.back()), spoilt.back());
        spoilt.back() = drop.spoil(spoilt.back());
        const std::size_t before = h.updates.Ids().size();
        for (const std::string& s : spoilt)
            h.Feed(s + "\r\n");
        const std::vector<unsigned> ids = h.updates.Ids();
        EXPECT_EQ(std::vector<unsigned>(ids.begin() + static_cast<std::ptrdiff_t>(before), ids.end()),
                  (std::vector<unsigned>{WM_GPS_GGA, WM_GPS_GSV, WM_GPS_EPOCH_END}))
            << "the epoch's events without its RMC, at once";
        for (const std::string& s : EpochOf(order, 6))
            h.Feed(s + "\r\n");
        EXPECT_STREQ(h.gps.EpochEnd().Closer(), "GPRMC");
        EXPECT_EQ(h.updates.Ids().back(), WM_GPS_EPOCH_END) << "the next epoch closes as before";
        EXPECT_EQ(h.updates.Ids().size(), before + 3 + 4);
    }
}

TEST(EpochEndTest, WithoutHoldingEachEventGoesOutAsItsSentenceIsRead)
{
    gpstest::ParserHarness h;
    for (int e = 0; e < 5; ++e) {
        for (const std::string& s : EpochOf({"RMC", "GGA", "GSV1/1"}, e)) {
            const int before = static_cast<int>(h.updates.Ids().size());
            h.Feed(s + "\r\n");
            EXPECT_EQ(static_cast<int>(h.updates.Ids().size()), before + 1);
        }
    }
    EXPECT_EQ(h.updates.Count(WM_GPS_EPOCH_END), 0);
}

}  // namespace
