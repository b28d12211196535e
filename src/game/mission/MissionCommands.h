#pragma once
// The mission's console commands and named values:
//   level N            start level N (zero-based) in a freshly loaded mission scene
//   get level.count    levels in the game
//   get level.name     name of the level being played (selectedlevel)
//   get level.charges  charges the level being played needs detonated to be won
//   get mission.state  playing, paused, won or lost; none outside the mission scene
//   get mission.charge the demolition at the point the player is at: none, offered (the ready
//                      control is up), planting (planting mode or the code being typed),
//                      counting (a charge counts down) or detonated (this point is done)
#include <string>

class MissionCommands {
  public:
    static void Register();  // registering again replaces the earlier commands
    static std::string State();
    static std::string Charge();
};
