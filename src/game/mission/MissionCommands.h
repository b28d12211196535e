#pragma once
// The mission's console commands and named values:
//   level N            start level N (zero-based) in a freshly loaded mission scene
//   get level.count    levels in the game
//   get level.name     name of the level being played (selectedlevel)
//   get mission.state  playing, paused, won or lost; none outside the mission scene
#include <string>

class MissionCommands {
  public:
    static void Register();  // registering again replaces the earlier commands
    static std::string State();
};
