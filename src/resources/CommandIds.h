// Command numbers of the menus, as the windows' resources number them.
#pragma once

inline constexpr int kCmdColours = 32788;
inline constexpr int kCmdCarSetUp = 32789;
inline constexpr int kCmdTrak = 32790;
inline constexpr int kCmdGps = 32793;
inline constexpr int kCmdDisplay = 32794;
