#pragma once
// Builds the usual widgets as GameObjects for scene builders: each call makes the object (and
// the children a widget needs: a label, a check mark, a slider's fill and handle) under a
// parent and returns the widget. Everything it sets is an ordinary field, free to change after.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

class Button;
class Canvas;
class Dropdown;
class Image;
class RectTransform;
class Scene;
class Slider;
class Sprite;
class Text;
class Toggle;
class TouchController;
class Transform;

// Where a widget goes: a point of its parent (fractions, (0,0) top-left), an offset from there
// to the widget's same point, and a size, in canvas units.
struct UiPlace {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

class UiFactory {
  public:
    static Canvas& CreateCanvas(Scene& scene, const std::string& name, int sortOrder = 0);
    // Fills the parent; a colour with alpha 0 makes no image.
    static RectTransform& CreatePanel(Transform& parent, const std::string& name,
                                      glm::vec4 color = glm::vec4(0.0f));
    static RectTransform& CreateRect(Transform& parent, const std::string& name, UiPlace place);
    static Image& CreateImage(Transform& parent, const std::string& name, UiPlace place,
                              glm::vec4 color = glm::vec4(1.0f),
                              std::shared_ptr<Sprite> sprite = nullptr);
    static Text& CreateText(Transform& parent, const std::string& name, UiPlace place,
                            const std::string& text, float fontSize = 28.0f,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // A button with a centred label (empty: none).
    static Button& CreateButton(Transform& parent, const std::string& name, UiPlace place,
                                const std::string& label,
                                glm::vec4 color = {0.22f, 0.45f, 0.85f, 1.0f});
    static Slider& CreateSlider(Transform& parent, const std::string& name, UiPlace place,
                                float minValue = 0.0f, float maxValue = 1.0f, float value = 0.0f);
    static Toggle& CreateToggle(Transform& parent, const std::string& name, UiPlace place,
                                const std::string& label, bool isOn = false);
    static Dropdown& CreateDropdown(Transform& parent, const std::string& name, UiPlace place,
                                    const std::vector<std::string>& options, int value = 0);
    // A full-screen touch kit built from the layout file (phone layout with --touch).
    static TouchController& CreateTouchController(Transform& parent,
                                                  const std::string& name = "TouchController");
};
