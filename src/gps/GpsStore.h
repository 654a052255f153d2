// The GPS data store: the last fix as the sentences left it, the fixes kept
// for windows that fall behind, the satellite table and the error counts.
// One thread writes (the parser's); the accessors hand whole values to any
// thread under one mutex.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/WindowHandles.h"

struct SatInfo {
    std::int32_t prn = 0;  // 0 = empty slot
    std::int32_t elevation = 0;
    std::int32_t azimuth = 0;
    std::int32_t snr = 0;  // 0..100, 101 for anything above
    // The system's letter: 'G' GPS, 'R' GLONASS, 'E' Galileo, 'C' BeiDou,
    // 'J' QZSS, 'I' NavIC, 'S' SBAS, '?' unknown; 0 when only GPS is read.
    std::int32_t system = 0;
};

// Where the receiver's figures enter the store: a satellite whose elevation
// lies outside -90..90 or whose azimuth lies outside 0..360 keeps its number
// and signal but has no place (both are kNoPosition); a negative number drops
// it (its number becomes 0); an elevation below the horizon counts as on it,
// an azimuth of 360 as 0, a signal below 0 as 0 and one above 100 as 101.
void BringSatelliteIntoRange(SatInfo& sat);

// The store's fix as one sentence left it, in the accessors' units. The
// window reads the one its WM_GPS_RMC or WM_GPS_GGA names, so each event
// reports its own sentence however many came after it.
struct FixSnapshot {
    char timeText[9] = "";
    char dateText[9] = "";
    char latText[12] = "";
    char lonText[13] = "";
    double utcTime = 0.0;
    double speedMps = 0.0;
    double course = 0.0;
    double altitude = 0.0;
    bool fixValid = false;
};

// The fixes kept for windows that fall behind: 25 s of a receiver sending
// GGA and RMC ten times a second.
inline constexpr int kFixSnapshots = 512;

// Every system's satellites share one table; GPS alone uses its first 30 slots.
inline constexpr int kSatSlots = 64;
inline constexpr int kGpsOnlySlots = 30;
inline constexpr int kShownSats = 12;
// Talkers whose satellites are kept apart in one epoch (GP, GL, GA, GB, ...).
inline constexpr int kSatSystems = 10;
// An elevation or azimuth out of range (in a table of every system also one
// the receiver left out); such a satellite is counted and has a bar but no place.
inline constexpr std::int32_t kNoPosition = -1;
// A GSV carries at most four satellites of four figures each.
inline constexpr int kGsvBlocks = 4;
inline constexpr int kGsvBlockFields = 4 * kGsvBlocks;

// A figure as a sentence gave it; one the sentence left out (an empty or
// unreadable field) leaves the stored figure as it was.
template <class T>
struct Reading {
    T value{};
    bool given = false;
};

class CGpsStore {
public:
    // Accessors, any thread. Text destinations hold at least the stated sizes.
    void GetTimeText(char* dest) const;  // 9
    void GetDateText(char* dest) const;  // 9
    void GetLatText(char* dest) const;  // 12
    void GetLonText(char* dest) const;  // 13
    double GetUtcTime() const;
    double GetSpeedMps() const;
    double GetCourse() const;
    double GetAltitude() const;
    bool IsFixValid() const;
    // The fix that WM_GPS_RMC or WM_GPS_GGA carries in its wParam; 0 stands
    // for the store as it is now. False when so many sentences came since
    // that the fix is no longer kept (dest is then left alone).
    bool GetFix(platform::WParam sequence, FixSnapshot& dest) const;
    // The twelve satellites of the signal bars: with GPS alone the first
    // twelve slots, with every system the twelve strongest in table order.
    bool GetSatellites(SatInfo* dest) const;  // kShownSats slots
    // The satellites of the sky plot: the first twelve slots with GPS alone,
    // every satellite of the table with every system. Returns how many.
    int GetSatelliteTable(SatInfo* dest) const;  // kSatSlots slots
    bool GetLinkState(int& inView) const;
    int GetBadMessages() const;
    int GetBadChecksums() const;

    // The writer's side, one thread only; each call is one change under the
    // lock, so a reader never sees a sentence half stored.
    void CountBadMessage();
    void CountBadChecksum();
    // A change of the all-systems setting empties the table, which then
    // fills in the new mode.
    void UseAllSystems(bool allSystems);

    // GGA: its time (shaped "hh:mm:ss") and altitude. Returns the fix's number.
    std::uint32_t TakeGga(const char (&timeText)[9], Reading<float> altitude);

    // GSV of GPS alone: its message number, the satellites in view, and the
    // fields of its first `blocks` blocks (number, elevation, azimuth, signal
    // each), read straight into the slots the message number gives: a field
    // left empty keeps the slot's figure.
    void TakeGpsGsv(std::int32_t number, Reading<std::int32_t> inView, int blocks,
                    const char* const (&fields)[kGsvBlockFields]);

    // GSV of one system among all: its talker, its group number (when given),
    // its count in view (-1 when not given), the signal its groups carry, and
    // its satellites (a number of 0 is no satellite). False when the table
    // holds no room for another system, and the group was not taken.
    struct SystemGroup {
        const char* talker = "";
        bool haveNumber = false;
        std::int32_t number = 0;
        std::int32_t inView = -1;
        std::uint32_t signal = 0;
        SatInfo sats[kGsvBlocks];
        int blocks = 0;
    };
    bool TakeSystemGsv(const SystemGroup& group);

    // RMC, its fields shaped as the accessors give them. Each RMC ends an
    // epoch for the ageing of silent systems; aged tells whether one was
    // dropped. Returns the fix's number.
    struct RmcFix {
        char timeText[9] = "";
        Reading<float> utcTime;
        Reading<std::int32_t> wholeSeconds;  // the time read as a whole number
        Reading<char> status;
        char latText[12] = "";
        char lonText[13] = "";
        Reading<float> knots;
        Reading<float> course;
        char dateText[9] = "";
    };
    std::uint32_t TakeRmc(const RmcFix& rmc, bool& aged);

private:
    // Keeps the store's fix as it stands now; the event's wParam.
    std::uint32_t KeepFixLocked();
    void SnapshotLocked(FixSnapshot& dest) const;
    void StoreSatellite(int system, const char* talker, const SatInfo& sat);
    void RemoveSystem(int system);
    bool AgeSatelliteSystems();
    void ClearSatelliteTable();
    void SumInViewLocked();

    mutable std::mutex m_mutex;
    bool m_bFixValid = false;
    // The last status letter an RMC gave; one that gives none keeps it.
    char m_rmcStatus = '-';
    std::int32_t m_badMessages = 0;
    std::int32_t m_badChecksums = 0;
    std::int32_t m_satsInView = 0;
    char m_timeText[9] = "";
    float m_utcTime = 0.0f;
    char m_dateText[9] = "";
    float m_speedKnots = 0.0f;
    float m_course = 0.0f;
    float m_altitude = 0.0f;
    char m_latText[12] = "";
    char m_lonText[13] = "";
    SatInfo m_sats[kSatSlots];
    // The fixes as their sentences left them, each in the slot of its
    // sequence number; 0 is never a fix's number.
    struct KeptFix {
        std::uint32_t sequence = 0;
        FixSnapshot fix;
    };
    KeptFix m_fixes[kFixSnapshots];
    std::uint32_t m_fixSequence = 0;
    // With every system: the entries in use (kept together at the front), the
    // system each belongs to, and per system its talker, the signals whose
    // groups arrived since its last group numbered 1 began, and its count in view.
    // A system is silent from one epoch (RMC) to its next GSV; its cadence
    // is the number of epochs between its last two GSVs (0 until known).
    struct SatSystem {
        char talker[2] = {0, 0};
        std::uint32_t signalsSeen = 0;
        std::int32_t inView = 0;
        std::int32_t epochsSilent = 0;
        std::int32_t cadence = 0;
        bool aged = false;
    };
    int m_satCount = 0;
    std::uint8_t m_satSystemOf[kSatSlots] = {};
    SatSystem m_satSystems[kSatSystems];
    // The mode the table was filled in; a change of setting empties it.
    bool m_tableAllSystems = false;
};
