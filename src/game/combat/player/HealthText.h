#pragma once
// A health readout: a bar image filled to the health shown. Draws no text. The player sets
// healthGui after every change; the bar redraws only when the value moved.
#include "engine/core/Component.h"

class Image;

class HealthText : public Component {
  public:
    float healthGui = 0.0f;        // hit points shown
    float oldHealthGui = -512.0f;  // value last drawn; the start value forces a first draw
    float maximumHealth = 200.0f;  // full bar (the player's maximumHitPoints)
    Image* healthImage = nullptr;  // the fill image
    bool showNegativeHP = true;    // a dead player's bar may read below zero

    void Update() override;
};
