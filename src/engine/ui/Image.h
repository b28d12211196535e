#pragma once
// A picture or a flat colour filling its rectangle. Filled images show part of themselves:
// horizontally from the left (or right) edge, vertically from the bottom (or top), or radially
// as a clock hand sweeping from the top — reload rings, health bars, countdowns.
// Turn it in the screen plane with its RectTransform's rotation.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;  // null: a flat colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
    // top. Radial: the start, 0 top, 1 right, 2 bottom, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;    // radial direction
    bool preserveAspect = false;  // fit the sprite inside the rectangle without stretching

    void Populate(UiDrawContext& context) override;

  private:
    void Radial(UiDrawContext& context, const UiRect& r, glm::vec4 uv, glm::vec4 color,
                TextureId texture) const;
};
