// Command numbers of the menus, as the windows' resources number them.
#pragma once

inline constexpr int kCmdColours = 32788;
inline constexpr int kCmdCarSetUp = 32789;
inline constexpr int kCmdTrak = 32790;
inline constexpr int kCmdGps = 32793;
inline constexpr int kCmdDisplay = 32794;

// GPS Setup menu bar: Port, Baud, Receiver.
inline constexpr int kCmdCom1 = 32774;  // COM1..COM6 are 32774..32779
inline constexpr int kCmdCom7 = 32842;
inline constexpr int kCmdCom8 = 32841;
inline constexpr int kCmdBaudFirst = 32843;  // 110 .. 57600: 32843..32854
inline constexpr int kCmdBaud115200 = 32856;
inline constexpr int kCmdBaud128000 = 32857;
inline constexpr int kCmdBaud256000 = 32858;
inline constexpr int kCmdSwitchesOff = 32938;

// Colour Setup menu bar: File and Options.
inline constexpr int kCmdColoursLoad = 32798;
inline constexpr int kCmdColoursSave = 32806;
inline constexpr int kCmdColourDay = 32803;
inline constexpr int kCmdColourNight = 32804;
inline constexpr int kCmdColourAuto = 32805;
