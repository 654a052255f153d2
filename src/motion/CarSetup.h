// The car's gearing for the speedometer's gear marks: one engine speed and the
// road speed that goes with it in each of six gears, and the engine speeds of
// peak power and peak torque. Kept in ".set" files: twenty whole numbers in
// UTF-16LE, speeds in the display unit in force when the file is written or read.
#pragma once

#include <array>
#include <string>

namespace platform {
class Ui;
}

inline constexpr int kGears = 6;

// The twenty numbers in file order, as the file and the Car Setup window hold
// them: RPM 1st..6th, speed 6th..1st (display unit), in use 1st..6th, peak
// power RPM, peak torque RPM.
inline constexpr int kCarSetupFigures = 20;
using CarSetupFigures = std::array<int, kCarSetupFigures>;
inline constexpr int kFigureRpm = 0;
inline constexpr int kFigureSpeed = 6;
inline constexpr int kFigureInUse = 12;
inline constexpr int kFigurePowerRpm = 18;
inline constexpr int kFigureTorqueRpm = 19;

class CCarSetup {
public:
    CCarSetup() = default;
    virtual ~CCarSetup() = default;

    // Speeds rounded to the nearest display unit.
    CarSetupFigures ToFigures(double speedFactor) const;
    // Takes over the first count figures in file order (the others stay);
    // speeds become m/s without rounding.
    void TakeFigures(const CarSetupFigures& figures, double speedFactor,
                     int count = kCarSetupFigures);

    int m_gearRpm[kGears] = {};  // 1st..6th
    double m_gearSpeed[kGears] = {};  // m/s, 6th gear first
    int m_gearInUse[kGears] = {};  // 1st..6th, 1 or 0
    int m_powerRpm = 0;
    int m_torqueRpm = 0;
};

// Reads the figures from the start of a ".set" file into figures, in order,
// up to the first that is not a whole number; the rest keep their values.
// Returns how many were read, or -1 when the file cannot be opened.
int ReadCarSetupFile(const std::string& path, CarSetupFigures& figures);

// Writes the twenty figures atomically; false when the file cannot be written.
bool WriteCarSetupFile(const std::string& path, const CarSetupFigures& figures);

// Start-up: the file straight into the car setup. When it cannot be opened,
// shows "File not loaded", changes nothing and returns false.
bool LoadCarSetup(const std::string& path, CCarSetup& setup, double speedFactor,
                  platform::Ui& ui);
