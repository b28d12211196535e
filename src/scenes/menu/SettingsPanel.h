#pragma once
// The settings panel: the volume slider (heard at once, saved by Back), the three graphics
// quality toggles, the six language buttons and the five-language dropdown.
struct MenuParts;

class SettingsPanel {
  public:
    static void Build(MenuParts& parts);
};
