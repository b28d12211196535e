#pragma once
// Text standing in the world (a code on a device's screen, a label over a crate): it lies in its
// object's local XY plane, +X to the right and +Y up, readable from in front (the camera looking
// along the object's +Z), and is drawn through the main camera over the world with the UI.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

class Camera;
class UiMesh;

class TextMesh : public Component {
  public:
    std::string text;
    float characterSize = 0.1f;  // metres from descender to ascender, before the object's scale
    TextAnchor anchor = TextAnchor::MiddleCenter;  // the block's point at the object's origin
    glm::vec4 color{1.0f};
    float lineSpacing = 1.0f;

    // Texts enabled on active objects.
    static const std::vector<TextMesh*>& all();
    // Adds its glyphs as the camera sees them; nothing when behind the camera.
    void Emit(UiMesh& mesh, const Camera& camera) const;

    void OnEnable() override;
    void OnDisable() override;
};
