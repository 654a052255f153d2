// The GPS data store: what the parser takes in, and the accessors that hand
// whole values to any thread.
#include "gps/GpsStore.h"

#include <algorithm>
#include <cstring>

#include "gps/FieldScan.h"

namespace {

// A system is dropped from the satellite table after this many epochs without
// its GSV, or this many of its own GSV intervals when it sends GSV less often
// (an interval counts as at most kMaxGsvCadence epochs, and as that many until
// the system's second GSV shows it).
constexpr int kSilentEpochs = 5;
constexpr int kSilentCadences = 3;
constexpr int kMaxGsvCadence = 20;

double MetresPerSecond(float knots)
{
    return static_cast<double>(knots) * 1852.0 / 3600.0;
}

// The letter a satellite's system is shown with. The GN talker mixes systems
// and tells them apart only by the satellite numbers of NMEA 2.3.
char SystemLetter(const char* talker, std::int32_t prn)
{
    struct Talker {
        char name[3];
        char letter;
    };
    static constexpr Talker kTalkers[] = {
        {"GP", 'G'}, {"GL", 'R'}, {"GA", 'E'}, {"GB", 'C'}, {"BD", 'C'},
        {"GQ", 'J'}, {"QZ", 'J'}, {"GI", 'I'}, {"IR", 'I'},
    };
    for (const Talker& t : kTalkers) {
        if (talker[0] == t.name[0] && talker[1] == t.name[1])
            return t.letter;
    }
    if (talker[0] == 'G' && talker[1] == 'N')
        return prn <= 32 ? 'G' : prn <= 64 ? 'S' : prn <= 96 ? 'R' : '?';
    return '?';
}

template <class T, class U>
void Apply(const Reading<T>& reading, U& stored)
{
    if (reading.given)
        stored = reading.value;
}

}  // namespace

void BringSatelliteIntoRange(SatInfo& sat)
{
    if (sat.prn < 0) {
        sat = SatInfo{};
        return;
    }
    sat.snr = sat.snr < 0 ? 0 : sat.snr > 100 ? 101 : sat.snr;
    // A place half given is no place; the number and signal still count.
    if (sat.elevation < -90 || sat.elevation > 90 || sat.azimuth < 0 || sat.azimuth > 360) {
        sat.elevation = kNoPosition;
        sat.azimuth = kNoPosition;
        return;
    }
    sat.elevation = std::max(sat.elevation, 0);
    if (sat.azimuth == 360)
        sat.azimuth = 0;
}

void CGpsStore::GetTimeText(char* dest) const
{
    std::lock_guard lock(m_mutex);
    std::memcpy(dest, m_timeText, sizeof m_timeText);
}

void CGpsStore::GetDateText(char* dest) const
{
    std::lock_guard lock(m_mutex);
    std::memcpy(dest, m_dateText, sizeof m_dateText);
}

void CGpsStore::GetLatText(char* dest) const
{
    std::lock_guard lock(m_mutex);
    std::memcpy(dest, m_latText, sizeof m_latText);
}

void CGpsStore::GetLonText(char* dest) const
{
    std::lock_guard lock(m_mutex);
    std::memcpy(dest, m_lonText, sizeof m_lonText);
}

double CGpsStore::GetUtcTime() const
{
    std::lock_guard lock(m_mutex);
    return m_utcTime;
}

double CGpsStore::GetSpeedMps() const
{
    std::lock_guard lock(m_mutex);
    return MetresPerSecond(m_speedKnots);
}

double CGpsStore::GetCourse() const
{
    std::lock_guard lock(m_mutex);
    return m_course;
}

double CGpsStore::GetAltitude() const
{
    std::lock_guard lock(m_mutex);
    return m_altitude;
}

bool CGpsStore::IsFixValid() const
{
    std::lock_guard lock(m_mutex);
    return m_bFixValid;
}

bool CGpsStore::GetFix(platform::WParam sequence, FixSnapshot& dest) const
{
    std::lock_guard lock(m_mutex);
    if (sequence == 0) {
        SnapshotLocked(dest);
        return true;
    }
    const KeptFix& kept = m_fixes[sequence % kFixSnapshots];
    if (kept.sequence != sequence)
        return false;
    dest = kept.fix;
    return true;
}

std::uint32_t CGpsStore::KeepFixLocked()
{
    if (++m_fixSequence == 0)
        m_fixSequence = 1;
    KeptFix& kept = m_fixes[m_fixSequence % kFixSnapshots];
    kept.sequence = m_fixSequence;
    SnapshotLocked(kept.fix);
    return m_fixSequence;
}

void CGpsStore::SnapshotLocked(FixSnapshot& dest) const
{
    std::memcpy(dest.timeText, m_timeText, sizeof m_timeText);
    std::memcpy(dest.dateText, m_dateText, sizeof m_dateText);
    std::memcpy(dest.latText, m_latText, sizeof m_latText);
    std::memcpy(dest.lonText, m_lonText, sizeof m_lonText);
    dest.utcTime = m_utcTime;
    dest.speedMps = MetresPerSecond(m_speedKnots);
    dest.course = m_course;
    dest.altitude = m_altitude;
    dest.fixValid = m_bFixValid;
}

bool CGpsStore::GetSatellites(SatInfo* dest) const
{
    std::lock_guard lock(m_mutex);
    if (!m_tableAllSystems) {
        std::copy_n(m_sats, kShownSats, dest);
        return m_bFixValid;
    }
    // The twelve strongest, ties to the earlier entry, kept in table order so
    // a bar stays in its column while the signals change a little.
    int shown = 0;
    for (int i = 0; i < m_satCount && shown < kShownSats; ++i) {
        int stronger = 0;
        for (int j = 0; j < m_satCount && stronger < kShownSats; ++j) {
            if (m_sats[j].snr > m_sats[i].snr || (m_sats[j].snr == m_sats[i].snr && j < i))
                ++stronger;
        }
        if (stronger < kShownSats)
            dest[shown++] = m_sats[i];
    }
    std::fill(dest + shown, dest + kShownSats, SatInfo{});
    return m_bFixValid;
}

int CGpsStore::GetSatelliteTable(SatInfo* dest) const
{
    std::lock_guard lock(m_mutex);
    const int count = m_tableAllSystems ? m_satCount : kShownSats;
    std::copy_n(m_sats, count, dest);
    return count;
}

bool CGpsStore::GetLinkState(int& inView) const
{
    std::lock_guard lock(m_mutex);
    inView = m_satsInView;
    return m_bFixValid;
}

int CGpsStore::GetBadMessages() const
{
    std::lock_guard lock(m_mutex);
    return m_badMessages;
}

int CGpsStore::GetBadChecksums() const
{
    std::lock_guard lock(m_mutex);
    return m_badChecksums;
}

void CGpsStore::CountBadMessage()
{
    std::lock_guard lock(m_mutex);
    ++m_badMessages;
}

void CGpsStore::CountBadChecksum()
{
    std::lock_guard lock(m_mutex);
    ++m_badChecksums;
}

void CGpsStore::UseAllSystems(bool allSystems)
{
    if (allSystems == m_tableAllSystems)
        return;
    std::lock_guard lock(m_mutex);
    ClearSatelliteTable();
    m_tableAllSystems = allSystems;
}

std::uint32_t CGpsStore::TakeGga(const char (&timeText)[9], Reading<float> altitude)
{
    std::lock_guard lock(m_mutex);
    std::memcpy(m_timeText, timeText, sizeof m_timeText);
    Apply(altitude, m_altitude);
    return KeepFixLocked();
}

void CGpsStore::TakeGpsGsv(std::int32_t number, Reading<std::int32_t> inView, int blocks,
                           const char* const (&fields)[kGsvBlockFields])
{
    std::lock_guard lock(m_mutex);
    if (number == 1) {
        for (int slot = 0; slot < kGpsOnlySlots; ++slot)
            m_sats[slot].prn = 0;
    }
    Apply(inView, m_satsInView);
    for (int j = 0; j < blocks; ++j) {
        // Messages below 1 or above 7 name slots beyond the table; those
        // satellites are read past and dropped.
        const long long slot = (static_cast<long long>(number) - 1) * 4 + j;
        if (slot < 0 || slot >= kGpsOnlySlots)
            continue;
        SatInfo& sat = m_sats[slot];
        ScanInt(fields[j * 4], sat.prn);
        ScanInt(fields[j * 4 + 1], sat.elevation);
        ScanInt(fields[j * 4 + 2], sat.azimuth);
        ScanInt(fields[j * 4 + 3], sat.snr);
        BringSatelliteIntoRange(sat);
    }
}

// Each system numbers its groups from 1, and a receiver may send one group
// per signal: the groups of one system since its last new start are merged,
// one entry per satellite.
bool CGpsStore::TakeSystemGsv(const SystemGroup& gsv)
{
    std::lock_guard lock(m_mutex);
    const char* talker = gsv.talker;
    int system = 0;
    while (system < kSatSystems && m_satSystems[system].talker[0] != '\0' &&
           (m_satSystems[system].talker[0] != talker[0] || m_satSystems[system].talker[1] != talker[1]))
        ++system;
    if (system == kSatSystems)
        return false;
    SatSystem& group = m_satSystems[system];
    group.talker[0] = talker[0];
    group.talker[1] = talker[1];
    if (group.aged) {
        group.aged = false;
        group.cadence = 0;
    } else if (group.epochsSilent > 0) {
        group.cadence = std::min(group.epochsSilent, kMaxGsvCadence);
    }
    group.epochsSilent = 0;

    const std::uint32_t signalBit = 1u << gsv.signal;
    if (gsv.haveNumber && gsv.number == 1) {
        if ((group.signalsSeen & signalBit) != 0) {
            RemoveSystem(system);
            group.signalsSeen = 0;
            group.inView = 0;
        }
        group.signalsSeen |= signalBit;
    }
    if (gsv.inView >= 0)
        group.inView = std::max(group.inView, gsv.inView);

    for (int j = 0; j < gsv.blocks; ++j) {
        if (gsv.sats[j].prn != 0)
            StoreSatellite(system, talker, gsv.sats[j]);
    }
    SumInViewLocked();
    return true;
}

std::uint32_t CGpsStore::TakeRmc(const RmcFix& rmc, bool& aged)
{
    std::lock_guard lock(m_mutex);
    aged = m_tableAllSystems && AgeSatelliteSystems();
    std::memcpy(m_timeText, rmc.timeText, sizeof m_timeText);
    Apply(rmc.utcTime, m_utcTime);
    if (m_utcTime < 0.001 && rmc.wholeSeconds.given)
        m_utcTime = static_cast<float>(rmc.wholeSeconds.value);

    Apply(rmc.status, m_rmcStatus);
    m_bFixValid = m_rmcStatus == 'A';

    std::memcpy(m_latText, rmc.latText, sizeof m_latText);
    std::memcpy(m_lonText, rmc.lonText, sizeof m_lonText);

    Apply(rmc.knots, m_speedKnots);
    Apply(rmc.course, m_course);
    std::memcpy(m_dateText, rmc.dateText, sizeof m_dateText);
    return KeepFixLocked();
}

void CGpsStore::SumInViewLocked()
{
    m_satsInView = 0;
    for (const SatSystem& s : m_satSystems)
        m_satsInView += s.inView;
}

// A system that stops sending GSV (its signals lost, or switched off in the
// receiver) would otherwise keep its last satellites on the sky plot for good.
// Receivers send GSV every epoch or every few, so silence counts in the
// system's own cadence, never less than kSilentEpochs.
bool CGpsStore::AgeSatelliteSystems()
{
    bool aged = false;
    for (int system = 0; system < kSatSystems && m_satSystems[system].talker[0] != '\0'; ++system) {
        SatSystem& group = m_satSystems[system];
        if (group.aged)
            continue;
        ++group.epochsSilent;
        const int cadence = group.cadence == 0 ? kMaxGsvCadence : group.cadence;
        if (group.epochsSilent <= std::max(kSilentEpochs, kSilentCadences * cadence))
            continue;
        RemoveSystem(system);
        group.signalsSeen = 0;
        group.inView = 0;
        group.aged = true;
        aged = true;
    }
    if (aged)
        SumInViewLocked();
    return aged;
}

void CGpsStore::StoreSatellite(int system, const char* talker, const SatInfo& sat)
{
    const int count = m_satCount;
    const std::int32_t prn = sat.prn;
    for (int i = 0; i < count; ++i) {
        SatInfo& held = m_sats[i];
        if (m_satSystemOf[i] != system || held.prn != prn)
            continue;
        // The same satellite in another signal's group: its strongest signal counts.
        held.snr = std::max(held.snr, sat.snr);
        if (sat.elevation != kNoPosition && sat.azimuth != kNoPosition) {
            held.elevation = sat.elevation;
            held.azimuth = sat.azimuth;
        }
        return;
    }
    if (m_satCount == kSatSlots)
        return;
    m_sats[m_satCount] = sat;
    m_sats[m_satCount].system = SystemLetter(talker, sat.prn);
    m_satSystemOf[m_satCount] = static_cast<std::uint8_t>(system);
    ++m_satCount;
}

// Drops one system's satellites and closes the gap, so the table keeps the
// order in which the receiver sends its systems.
void CGpsStore::RemoveSystem(int system)
{
    int kept = 0;
    for (int i = 0; i < m_satCount; ++i) {
        if (m_satSystemOf[i] == system)
            continue;
        m_sats[kept] = m_sats[i];
        m_satSystemOf[kept] = m_satSystemOf[i];
        ++kept;
    }
    for (int i = kept; i < m_satCount; ++i)
        m_sats[i] = SatInfo{};
    m_satCount = kept;
}

void CGpsStore::ClearSatelliteTable()
{
    for (SatInfo& sat : m_sats)
        sat = SatInfo{};
    for (SatSystem& system : m_satSystems)
        system = SatSystem{};
    m_satCount = 0;
    m_satsInView = 0;
}
