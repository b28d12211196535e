#pragma once
// The main menu (`firstMenu`) with its controller, the quit confirmation and the loading screen.
struct MenuParts;

class MainPanel {
  public:
    static void Build(MenuParts& parts);
};
