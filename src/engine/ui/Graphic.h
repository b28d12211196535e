#pragma once
// Something a canvas draws: an image, a text, a touch control. Drawn while the component is
// enabled on an active object; a disabled graphic is neither drawn nor hit.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/TextureId.h"
#include "engine/ui/UiRect.h"

class UiMesh;

// What a graphic needs to add its triangles: where its local rectangle lands on the screen.
struct UiDrawContext {
    UiMesh& mesh;
    glm::mat3 toPixels{1.0f};    // local canvas units → window pixels
    UiRect rect;                 // the object's rectangle, local units
    glm::vec4 tint{1.0f};        // multiplies the graphic's colour (fades, pressed buttons)
    float pixelsPerUnit = 1.0f;  // how many pixels one local unit covers (for sharp text)

    glm::vec2 ToPixels(glm::vec2 local) const { return glm::vec2(toPixels * glm::vec3(local, 1)); }
    // A rectangle in local units with uv (u0, v0, u1, v1).
    void Rect(const UiRect& r, glm::vec4 uv, glm::vec4 color, TextureId texture) const;
};

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};      // linear RGBA 0..1
    bool raycastTarget = true;  // takes pointers (and blocks them from what lies beneath)

    virtual void Populate(UiDrawContext& context) = 0;
    // A point already inside the rectangle: whether it hits this graphic.
    virtual bool HitTest(glm::vec2 /*local*/, const UiRect& /*rect*/) const {
        return raycastTarget;
    }
    // Multiplied into the colour by the widget that owns this graphic (a pressed button).
    virtual bool takesWidgetTint() const { return true; }
};
