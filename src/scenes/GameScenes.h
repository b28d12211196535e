#pragma once
// The game's three scenes: 0 the start-up scene, 1 "FPS_Menu", 2 "GamePlay".
inline constexpr const char* kStartupSceneName = "Startup";
inline constexpr const char* kMenuSceneName = "FPS_Menu";
inline constexpr const char* kMissionSceneName = "GamePlay";

void RegisterGameScenes();
