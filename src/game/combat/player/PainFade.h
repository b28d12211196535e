#pragma once
// The pain flash: a full-screen image that jumps to a colour when the player is hurt and fades
// out. FadeIn restarts the fade each call.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Image;

class PainFade : public Component {
  public:
    Image* painImage = nullptr;  // the flash; this object's own Image when left unset

    // Sets the image to color (alpha clamped to 0..1), then fades its alpha to 0 over
    // fadeLength game seconds; the clock runs 1.15 times faster than game time and the
    // sequence ends at 3 × fadeLength.
    void FadeIn(const glm::vec4& color, float fadeLength);

    void Awake() override;

  private:
    Sequence Fade(glm::vec4 color, float fadeLength);
};
