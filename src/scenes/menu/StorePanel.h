#pragma once
// The gun store panel: gun selectors with pictures drawn from the models, the turning 3D gun in
// the middle (its own camera, on the display layer), name, detail, price and the Buy, Select,
// Close and free-coins buttons, the progress bar and the not-enough-coins overlay.
struct MenuParts;

class StorePanel {
  public:
    static void Build(MenuParts& parts);
};
