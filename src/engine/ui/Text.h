#pragma once
// A UI text: UTF-8, drawn with the UI font (Latin, Cyrillic, Greek from DejaVu Sans; CJK from
// the system's CJK font), aligned inside its rectangle, wrapped at its width unless wrap is off.
// Text takes no pointers by default, so a label never blocks its button.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 28.0f;  // canvas units from descender to ascender
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // break lines at the rectangle's width
    float lineSpacing = 1.0f;

    // The laid-out text size in canvas units at the current screen scale (wrapped to the
    // rectangle's width when wrapping).
    glm::vec2 PreferredSize();

    void Populate(UiDrawContext& context) override;
    bool takesWidgetTint() const override { return false; }

  private:
    const TextLayout& Layout(int pixelSize, float wrapPixels);

    TextLayout cache_;
    std::string cachedText_;
    float cachedWrap_ = -1.0f, cachedSpacing_ = 0.0f;
    uint64_t cachedGeneration_ = 0;
    float lastPixelsPerUnit_ = 1.0f;
};
