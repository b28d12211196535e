#pragma once
// The level catalog the menu shows (cards, objectives, the backdrop's piece of the
// environment), read once per content folder: the menu scene is built again after every
// mission, and the files do not change while the game runs.
#include "game/mission/content/LevelCatalog.h"

class MenuContent {
  public:
    static const LevelCatalog& Catalog();
    // Forgets the cached catalog (tests switching content folders).
    static void Reload();
};
