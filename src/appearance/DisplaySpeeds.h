// The speedometer's speeds as the Displays window shows and takes them: whole
// display units in its fields, metres per second in the settings.
#pragma once

// The speed rounded to whole display units; a value that is not a number
// shows as 0 and one beyond any field as a number the field refuses.
int SpeedToField(double metresPerSecond, double speedFactor);

// False, leaving out alone, when the factor cannot convert back (zero,
// negative or not a number: a unit system outside the table with a broken
// factor in the configuration file).
bool FieldToSpeed(int field, double speedFactor, double& metresPerSecond);
