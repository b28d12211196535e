#pragma once
// The free-coins panel: four video offers with their rewards and saved progress, the balance,
// the note that videos are unavailable while no advertising network is built in, and the
// no-connection overlay.
struct MenuParts;

class FreeCoinsPanel {
  public:
    static void Build(MenuParts& parts);
};
