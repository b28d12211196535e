#pragma once
// The promotion card of the main menu: the promoted app's icon and title with PLAY and OK, both
// opening its store page. Shown once the feed has something to show.
struct MenuParts;

class PromoPanel {
  public:
    static void Build(MenuParts& parts);
};
