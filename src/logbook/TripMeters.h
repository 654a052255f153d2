// The odometer and the trip meters A and B: the distance and moving time of
// every drive since each was last reset. They are worked out from the kept
// drives themselves, so they survive a power cut as the drives do: each
// drive that has ended is added once to the totals kept in a small file of
// their own (its name remembered while it is in the folder), and the drive
// under way is added as it stands whenever the meters are read. Pruning old
// drives therefore never lowers them.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "logbook/DriveLog.h"

namespace logbook {

enum class Meter { Odometer, A, B };

struct MeterReading {
    double metres = 0.0;
    double movingSeconds = 0.0;
    std::int64_t resetUtc = 0;  // 0: never reset
};

class CTripMeters {
public:
    // False (and the meters at zero) when the file is there but cannot be
    // read whole; problem then says why. A missing file is no problem.
    bool Load(const std::string& path, std::string& problem);
    bool Save(const std::string& path) const;
    std::string Text() const;

    // Adds every drive of the listing that has ended (a ".trk"; with
    // journalsEnded, journals too: at start, before they are finished) and
    // is not yet counted. Forgets the names of drives no longer listed.
    // True when anything changed.
    bool CountEnded(const DriveListing& listing, bool journalsEnded);

    // The meter with the drive under way in the listing, if any, added.
    MeterReading Read(Meter meter, const DriveListing& listing) const;

    // From now on: the part of the drive under way driven so far is left out.
    void Reset(Meter meter, const DriveListing& listing, std::int64_t nowUtc);

private:
    struct Totals {
        double metres = 0.0;
        double movingSeconds = 0.0;
        std::int64_t resetUtc = 0;
        // The drive under way at the reset and how much of it came before.
        std::string resetDrive;
        double resetMetres = 0.0;
        double resetMoving = 0.0;
    };
    Totals& Of(Meter meter);
    const Totals& Of(Meter meter) const;
    static void Add(Totals& totals, const std::string& stem, const DriveSummary& drive);

    Totals m_meters[3];
    std::set<std::string> m_counted;  // drive names without their extension
};

// Where an installation keeps the meters and the drives' summaries.
std::string MetersPathOf(const std::string& installDir);
std::string TripIndexPathOf(const std::string& installDir);

// At start, before the drives cut short are finished and the folder pruned:
// every drive in the installation's folder that has not been counted, the
// journals of earlier runs too, is added to the meters. False with a
// problem for the driver when the meters file was damaged: it is kept
// beside as Trips.meters.damaged and the meters start again.
bool CountDrivesAtStart(const std::string& installDir, std::string& problem);

// The drive's name without ".trk" or ".journal": a journal and the ".trk"
// it becomes are the same drive.
std::string DriveStem(const std::string& name);

}  // namespace logbook
