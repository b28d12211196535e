#pragma once
// The sun: a directional light shining along its object's forward (+Z) axis. The first enabled
// one in the drawn scenes lights the world; ambient light comes from RenderSettings.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Light : public Component {
  public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;  // multiplies color
    bool shadows = true;     // casts shadows when the quality preset has them

    glm::vec3 direction() const;  // unit vector the light travels along, world space

    // The light that lights the drawn scenes now, or null.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};
