#pragma once
// A hunger or thirst readout: the rounded meter value as text, tinted by how full the meter is
// (own colour up to 65, yellow above 65 up to 85, red above 85).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Text;

class MeterText : public Component {
  public:
    float meterGui = 0.0f;        // meter value shown (already rounded)
    float oldMeterGui = -512.0f;  // value last drawn
    glm::vec4 textColor{1.0f};    // colour of a low meter
    Text* meterText = nullptr;    // this object's Text when left unset

    static glm::vec4 ColorFor(float value, const glm::vec4& lowColor);

    void Awake() override;
    void Update() override;
};

class HungerText : public MeterText {};
class ThirstText : public MeterText {};
