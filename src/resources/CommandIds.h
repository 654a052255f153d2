// Command numbers of the menus, as the windows' resources number them.
#pragma once

inline constexpr int kCmdColours = 32788;
inline constexpr int kCmdCarSetUp = 32789;
inline constexpr int kCmdTrak = 32790;
inline constexpr int kCmdGps = 32793;
inline constexpr int kCmdDisplay = 32794;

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
