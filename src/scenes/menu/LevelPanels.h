#pragma once
// The level map (one button, lock and card per shipped level, the chosen level's objectives,
// Back to the store) and the mission briefing panel, both read from the level files so they show
// the goals the mission will judge.
struct MenuParts;

class LevelPanels {
  public:
    static void Build(MenuParts& parts);
};
