#pragma once
// One of the two ammunition readouts on the HUD. The drawn armed, non-melee weapon writes the
// magazine and reserve counts into it each frame; the text is rebuilt only when either changed:
// "Ammo : " + magazine + " / " + reserve for magazine weapons, "Ammo : " + reserve otherwise.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

class Text;

class AmmoText : public Component {
  public:
    int ammoGui = 0;       // rounds in the magazine
    int ammoGui2 = 0;      // reserve rounds
    bool showMags = true;  // a magazine weapon: show both counts
    int oldAmmo = -512;    // counts last drawn
    int oldAmmo2 = -512;
    bool oldShowMags = true;
    glm::vec4 textColor{1.0f, 1.0f, 1.0f, 0.9f};
    Text* text = nullptr;  // the label drawn into; taken from this object when unset

    // The readout's text for the counts.
    static std::string Format(int magazine, int reserve, bool showMags);

    void Start() override;
    void Update() override;
};
