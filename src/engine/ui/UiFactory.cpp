/*
 * Assembles widgets from plain GameObjects, RectTransforms and graphics, and returns the component
 * a caller is most likely to adjust. The larger builders rest on the smaller ones: CreateRect
 * places an object, CreateImage and CreateText add a graphic to it, and buttons and dropdowns
 * start from an image. Composite widgets build their child parts first, then hand the widget
 * pointers to them, and set its value last. Children are created in drawing order, since later
 * siblings are laid out after earlier ones and so appear on top.
 */
#include "engine/ui/UiFactory.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchController.h"

namespace {
// Creates the object in the parent's own scene, so a widget and its children share one scene.
GameObject& Make(Transform& parent, const std::string& name) {
    return parent.gameObject().scene().CreateGameObject(name, &parent);
}

// Sets every layout field except rotation and scale. Where the two anchors agree on an axis, size
// is the full extent there; where they differ, it is added to the span between them.
void Fill(RectTransform& rt, glm::vec2 minAnchor, glm::vec2 maxAnchor, glm::vec2 size = {0, 0}) {
    rt.anchorMin = minAnchor;
    rt.anchorMax = maxAnchor;
    rt.pivot = glm::vec2(0.5f);
    rt.anchoredPosition = glm::vec2(0.0f);
    rt.sizeDelta = size;
}
}  // namespace

Canvas& UiFactory::CreateCanvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject& go = scene.CreateGameObject(name);
    go.AddComponent<RectTransform>().Stretch();
    Canvas& c = go.AddComponent<Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

RectTransform& UiFactory::CreatePanel(Transform& parent, const std::string& name, glm::vec4 color) {
    GameObject& go = Make(parent, name);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.Stretch();
    // Without an image the panel is a bare rectangle that only groups and positions its children.
    if (color.a > 0.0f) go.AddComponent<Image>().color = color;
    return rt;
}

RectTransform& UiFactory::CreateRect(Transform& parent, const std::string& name, UiPlace place) {
    RectTransform& rt = Make(parent, name).AddComponent<RectTransform>();
    rt.Place(place.anchor, place.position, place.size);
    return rt;
}

Image& UiFactory::CreateImage(Transform& parent, const std::string& name, UiPlace place,
                              glm::vec4 color, std::shared_ptr<Sprite> sprite) {
    RectTransform& rt = CreateRect(parent, name, place);
    Image& img = rt.gameObject().AddComponent<Image>();
    img.color = color;
    // The image shares ownership of the sprite; the default null leaves it with a colour alone.
    img.sprite = std::move(sprite);
    return img;
}

Text& UiFactory::CreateText(Transform& parent, const std::string& name, UiPlace place,
                            const std::string& text, float fontSize, TextAnchor alignment) {
    RectTransform& rt = CreateRect(parent, name, place);
    Text& t = rt.gameObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    return t;
}

Button& UiFactory::CreateButton(Transform& parent, const std::string& name, UiPlace place,
                                const std::string& label, glm::vec4 color) {
    Image& bg = CreateImage(parent, name, place, color);
    Button& b = bg.gameObject().AddComponent<Button>();
    if (!label.empty()) {
        // The label is a child, not a second graphic on the button, so it has its own rectangle
        // and is drawn over the background.
        GameObject& l = Make(bg.transform(), "Label");
        l.AddComponent<RectTransform>().Stretch(6.0f);
        Text& t = l.AddComponent<Text>();
        t.text = label;
        // Half the button's height, capped: a height of 50 gives 25, and a height of 80 gives 30
        // rather than 40.
        t.fontSize = std::min(30.0f, place.size.y * 0.5f);
    }
    return b;
}

Slider& UiFactory::CreateSlider(Transform& parent, const std::string& name, UiPlace place,
                                float minValue, float maxValue, float value) {
    RectTransform& rt = CreateRect(parent, name, place);
    GameObject& go = rt.gameObject();
    // The track is thinner than the slider: a height of 40 gives 12, while a height of 10 would
    // give 3 and is raised to 6.
    const float track = std::max(6.0f, place.size.y * 0.3f);
    GameObject& background = Make(rt.transform(), "Background");
    // Anchored from the left to the right edge at mid-height, so it follows the slider's width and
    // adds none of its own.
    Fill(background.AddComponent<RectTransform>(), {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, track});
    background.AddComponent<Image>().color = {0.2f, 0.2f, 0.24f, 1.0f};
    GameObject& fill = Make(rt.transform(), "Fill");
    RectTransform& fillRect = fill.AddComponent<RectTransform>();
    // Both anchors sit on the left edge, so the fill starts with zero width; the slider gets this
    // rectangle below as its fillRect.
    Fill(fillRect, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, track});
    fill.AddComponent<Image>().color = {0.22f, 0.45f, 0.85f, 1.0f};
    GameObject& handle = Make(rt.transform(), "Handle");
    RectTransform& handleRect = handle.AddComponent<RectTransform>();
    // As wide as it is high, so that the circle sprite isn't stretched.
    Fill(handleRect, {0.0f, 0.5f}, {0.0f, 0.5f}, glm::vec2(place.size.y));
    Image& knob = handle.AddComponent<Image>();
    knob.sprite = Sprite::Circle();
    knob.raycastTarget = false;
    // The slider takes the presses over its whole rectangle, track and handle alike.
    Slider& s = go.AddComponent<Slider>();
    s.fillRect = &fillRect;
    s.handleRect = &handleRect;
    s.minValue = minValue;
    s.maxValue = maxValue;
    // Comes after the range and both rectangles, so the value is applied with them already in
    // place.
    s.SetValueWithoutNotify(value);
    return s;
}

Toggle& UiFactory::CreateToggle(Transform& parent, const std::string& name, UiPlace place,
                                const std::string& label, bool isOn) {
    RectTransform& rt = CreateRect(parent, name, place);
    GameObject& go = rt.gameObject();
    // The row's height sets the box size, and the check mark and label are scaled from it.
    const float box = place.size.y;
    GameObject& frame = Make(rt.transform(), "Background");
    frame.AddComponent<RectTransform>().Place(Anchor::Left, {0.0f, 0.0f}, glm::vec2(box));
    frame.AddComponent<Image>().color = {0.2f, 0.2f, 0.24f, 1.0f};
    GameObject& mark = Make(frame.transform(), "Checkmark");
    mark.AddComponent<RectTransform>().Stretch(box * 0.2f);
    Image& check = mark.AddComponent<Image>();
    check.color = {0.3f, 0.8f, 0.4f, 1.0f};
    if (!label.empty()) {
        GameObject& l = Make(rt.transform(), "Label");
        RectTransform& lr = l.AddComponent<RectTransform>();
        lr.Stretch();
        // With a centred pivot the label loses 1.2 boxes of width and moves right by 0.6, so its
        // right edge stays put. For a box of 40 it starts at 48, leaving a gap of 8 beside the
        // box.
        lr.anchoredPosition.x = box * 0.6f;
        lr.sizeDelta.x = -box * 1.2f;
        Text& t = l.AddComponent<Text>();
        t.text = label;
        t.fontSize = std::min(28.0f, box * 0.6f);
        t.alignment = TextAnchor::MiddleLeft;
    }
    // Presses anywhere on the row count: the toggle's own rectangle is the target.
    Image& hit = go.AddComponent<Image>();
    // Fully transparent, so the image adds no visible background while still giving the row a
    // graphic.
    hit.color = glm::vec4(0.0f);
    Toggle& t = go.AddComponent<Toggle>();
    // Linked before the state is set, so the toggle already has its check mark when isOn is
    // applied.
    t.graphic = &check;
    t.SetIsOnWithoutNotify(isOn);
    return t;
}

Dropdown& UiFactory::CreateDropdown(Transform& parent, const std::string& name, UiPlace place,
                                    const std::vector<std::string>& options, int value) {
    Image& bg = CreateImage(parent, name, place, {0.22f, 0.24f, 0.29f, 1.0f});
    GameObject& go = bg.gameObject();
    GameObject& caption = Make(go.transform(), "Label");
    caption.AddComponent<RectTransform>().Stretch(10.0f);
    Text& t = caption.AddComponent<Text>();
    t.fontSize = std::min(28.0f, place.size.y * 0.5f);
    t.alignment = TextAnchor::MiddleLeft;
    // Keeps a long option on one line, as the caption has just one row of height.
    t.wrap = false;
    Dropdown& d = go.AddComponent<Dropdown>();
    d.captionText = &t;
    // Items in the open list match the closed control in height and font size.
    d.itemHeight = place.size.y;
    d.itemFontSize = t.fontSize;
    d.options = options;
    // Needs the options and the caption to be in place, as the value is an index into those
    // options.
    d.SetValueWithoutNotify(value);
    return d;
}

TouchController& UiFactory::CreateTouchController(Transform& parent, const std::string& name) {
    RectTransform& rt = CreatePanel(parent, name);
    TouchController& c = rt.gameObject().AddComponent<TouchController>();
    // Loads once the controller sits on its full-size panel, under the given parent.
    c.Load();
    return c;
}
