// The message box texts of the waypoint and route files, shared by the start-up
// loads and the windows that load and save the same files.
#pragma once

inline constexpr const char* kNavigationCaption = "Dravona";
inline constexpr const char* kUnableToLoadWaypoints = "Unable to Load Waypoints";
inline constexpr const char* kUnableToSaveWaypoints = "Unable to Save Waypoints";
inline constexpr const char* kUnableToLoadRoute = "Unable to Load Route.";
inline constexpr const char* kUnableToSaveRoute = "Unable to Save Route.";
inline constexpr const char* kUnableToLoadGpx = "Unable to load GPX.";
inline constexpr const char* kUnableToSaveGpx = "Unable to save GPX.";
