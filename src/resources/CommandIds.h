// Command numbers of the menus, as the windows' resources number them.
#pragma once

inline constexpr int kCmdColours = 32788;
inline constexpr int kCmdCarSetUp = 32789;
inline constexpr int kCmdTrak = 32790;
inline constexpr int kCmdGps = 32793;
inline constexpr int kCmdDisplay = 32794;
inline constexpr int kCmdTrips = 32795;

// GPS Setup menu bar: Port, Baud, Receiver.
inline constexpr int kCmdCom1 = 32774;  // COM1..COM6 are 32774..32779
inline constexpr int kCmdCom7 = 32842;
inline constexpr int kCmdCom8 = 32841;
inline constexpr int kCmdBaudFirst = 32843;  // 110 .. 57600: 32843..32854
inline constexpr int kCmdBaud115200 = 32856;
inline constexpr int kCmdBaud128000 = 32857;
inline constexpr int kCmdBaud256000 = 32858;
inline constexpr int kCmdSwitchesOff = 32938;
inline constexpr int kCmdAllSystems = 32939;
inline constexpr int kCmdGpsOnly = 32940;

// Colour Setup menu bar: File and Options.
inline constexpr int kCmdColoursLoad = 32798;
inline constexpr int kCmdColoursSave = 32806;
inline constexpr int kCmdColourDay = 32803;
inline constexpr int kCmdColourNight = 32804;
inline constexpr int kCmdColourAuto = 32805;

// Car Setup (dialog 137, menu 150).
inline constexpr int kDlgCarSetup = 137;
inline constexpr int kMenuCarSetup = 150;
inline constexpr int kCmdCarSetupLoad = 32798;
inline constexpr int kCmdCarSetupSave = 57603;
inline constexpr int kCmdUnitsKph = 32813;
inline constexpr int kCmdUnitsMph = 32814;
inline constexpr int kCmdUnitsMps = 32815;
inline constexpr int kCmdUnitsKnots = 32816;
inline constexpr int kCmdEconomy = 32817;
inline constexpr int kCmdPerformance = 32818;
// Its controls: per gear 1st..6th the check box, the RPM edit and the speed edit.
inline constexpr int kIdcGearCheck[6] = {1058, 1063, 1059, 1060, 1061, 1062};
inline constexpr int kIdcGearRpm[6] = {1070, 1071, 1072, 1011, 1012, 1013};
inline constexpr int kIdcGearSpeed[6] = {1018, 1019, 1020, 1021, 1022, 1023};
inline constexpr int kIdcSpeedUnit = 1052;
inline constexpr int kIdcTorqueRpm = 1073;
inline constexpr int kIdcPowerRpm = 1074;

// The Trak, Waypoints, Route and Alarms windows.
inline constexpr int kCmdFileLoad = 32798;
inline constexpr int kCmdFileSave = 57603;
inline constexpr int kCmdOpenWaypoints = 32866;
inline constexpr int kCmdOpenRoute = 32867;
inline constexpr int kCmdOpenAlarms = 32868;
inline constexpr int kCmdViewAlarms = 32900;
inline constexpr int kCmdViewWaypoints = 32901;
inline constexpr int kCmdViewRoutes = 32902;
inline constexpr int kCmdViewOldTrak = 32903;
inline constexpr int kCmdViewPresentTrak = 32904;
inline constexpr int kCmdPreviousStop = 32863;
inline constexpr int kCmdAddTrakWaypoint = 32874;
inline constexpr int kCmdNextStop = 32891;
inline constexpr int kCmdListAdd = 32824;
inline constexpr int kCmdListEdit = 32833;
inline constexpr int kCmdListDelete = 32828;
inline constexpr int kCmdMoveUp = 32917;
inline constexpr int kCmdMoveDown = 32918;
inline constexpr int kCmdSetFromWaypoints = 32928;
// GPX in the Trak, Waypoints and Route windows' File menus.
inline constexpr int kCmdFileLoadGpx = 32960;
inline constexpr int kCmdFileSaveGpx = 32961;
