#pragma once
// Marks the language button of the language in use: its face takes the `current` colour while
// Localization shows that language, the `other` colour otherwise.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Image;

class LanguageMark : public Component {
  public:
    int language = 0;  // the button's language index (Setting::Language)
    Image* face = nullptr;
    glm::vec4 current{1.0f}, other{1.0f};

    void Update() override;
};
