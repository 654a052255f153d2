// Message numbers between the GPS worker and the windows.
#pragma once

// Window events, always posted.
inline constexpr unsigned WM_GPS_GGA = 1025;  // wParam: its fix (CGpsInterface::GetFix)
inline constexpr unsigned WM_GPS_GSV = 1027;
inline constexpr unsigned WM_GPS_RMC = 1028;  // wParam: its fix (CGpsInterface::GetFix)
inline constexpr unsigned WM_GPS_DIAG_DONE = 1029;
inline constexpr unsigned WM_GPS_PAUSED = 1030;  // wParam: reason
inline constexpr unsigned WM_GPS_FAIL = 1039;  // wParam: 0, 11 or 110
inline constexpr unsigned WM_GPS_FOUND = 1040;  // wParam: 0 or 1
inline constexpr unsigned WM_GPS_RMC_SEEN = 1041;
// Follows the last event of an epoch read by the worker: the window may paint.
inline constexpr unsigned WM_GPS_EPOCH_END = 1042;

// Reasons carried by TM_PAUSE and WM_GPS_PAUSED.
inline constexpr int kPauseUser = 0;
inline constexpr int kPauseDataLost = 1;
inline constexpr int kPauseStart = 3;

// Thread messages; every long-lived worker takes 1029..1038 and ends on TM_QUIT.
inline constexpr unsigned TM_QUIT = 1029;
inline constexpr unsigned TM_CLOSE_PORT = 1031;
inline constexpr unsigned TM_OPEN_PORT = 1032;
inline constexpr unsigned TM_DIAG_START = 1033;
inline constexpr unsigned TM_REOPEN_PORT = 1034;
inline constexpr unsigned TM_PAUSE = 1035;
inline constexpr unsigned TM_RESUME = 1036;
inline constexpr unsigned TM_AUTODETECT = 1037;
inline constexpr unsigned TM_REGISTER = 1038;
inline constexpr unsigned kFirstThreadMessage = 1029;
inline constexpr unsigned kLastThreadMessage = 1038;
