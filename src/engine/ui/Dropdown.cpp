/*
 * Keeps a chosen index within the options and builds a temporary list of buttons when the control
 * is clicked. Show creates the list under the canvas and stores it in list_; picking an item,
 * pressing the blocker, clicking the control again or disabling it all end in Hide. A picked item
 * goes through SetValue, which updates the caption and notifies only on a real change.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

int Dropdown::Clamp(int v) const {
    // Handled apart because std::clamp needs its upper bound not to be below the lower one, and
    // here it would be -1.
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    // The handler is copied first, so it may replace onValueChanged while it runs.
    if (auto handler = onValueChanged) handler(v);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    // Clamped again because options is open to outside edits that may leave value_ past its end.
    captionText->text =
        options.empty() ? std::string() : options[static_cast<size_t>(Clamp(value_))];
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Released(const PointerEvent&, bool over) {
    if (!over) return;
    if (expanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (expanded() || options.empty()) return;
    const RectTransform* own = GetComponent<RectTransform>();
    Transform* root = &transform();
    // The walk does not stop at the first match, so with nested canvases root ends as the
    // outermost one. With no canvas above, root stays this transform and nothing opens.
    for (Transform* t = &transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) root = t;
    if (!own || root == &transform()) return;

    Scene& s = scene();
    // The last child of the canvas draws over everything else on it. A full-canvas blocker
    // under the list closes it when the player presses anywhere else.
    GameObject& list = s.CreateGameObject(name() + " list", root);
    list.AddComponent<RectTransform>().Stretch();
    Button& blocker = list.AddComponent<Button>();
    Image& shade = list.AddComponent<Image>();
    // Fully transparent: the blocker covers the canvas without darkening it.
    shade.color = glm::vec4(0.0f);
    blocker.pressedColor = blocker.normalColor;
    blocker.onClick = [this] { Hide(); };

    const UiRect at = own->canvasBounds();
    GameObject& panel = s.CreateGameObject("items", &list.transform());
    auto& panelRect = panel.AddComponent<RectTransform>();
    const float height = itemHeight * static_cast<float>(options.size());
    // The panel's top edge sits on the control's lower edge, with the same width and room for all
    // options.
    panelRect.Place(Anchor::TopLeft, {at.min.x, at.max().y}, {at.size.x, height});
    panel.AddComponent<Image>().color = listColor;

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item =
            s.CreateGameObject(name() + " item " + std::to_string(i), &panel.transform());
        // Each item is 2 units shorter than its step, which leaves a gap: with itemHeight 30, item
        // 2 starts at 60 and is 28 tall.
        item.AddComponent<RectTransform>().Place(Anchor::TopLeft,
                                                 {0.0f, itemHeight * static_cast<float>(i)},
                                                 {at.size.x, itemHeight - 2.0f});
        Image& bg = item.AddComponent<Image>();
        bg.color = static_cast<int>(i) == value_ ? itemColor * 1.4f : itemColor;
        // The brightening above also scales alpha, so 0.5 would become 0.7; this restores it.
        bg.color.a = itemColor.a;
        Button& b = item.AddComponent<Button>();
        // The index travels in clickArg, so every item can use the same handler code.
        b.clickArg = static_cast<int>(i);
        b.onClickInt = [this](int index) {
            Hide();
            SetValue(index);
        };
        GameObject& label = s.CreateGameObject("Label", &item.transform());
        label.AddComponent<RectTransform>().Stretch(8.0f);
        Text& t = label.AddComponent<Text>();
        t.text = options[i];
        t.fontSize = itemFontSize;
        t.color = itemTextColor;
        t.alignment = TextAnchor::MiddleLeft;
        t.wrap = false;
    }
    list_ = &list;
}

void Dropdown::Hide() {
    if (!list_) return;
    GameObject* list = list_;
    // Cleared before Destroy, so a nested or repeated Hide returns early and the list is destroyed
    // once.
    list_ = nullptr;
    // Gone from layout and hit tests at once (destroyed objects are skipped), freed at the end of
    // the frame.
    scene().Destroy(*list);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the canvas, not under this object, so it would stay open if not closed
    // here.
    Hide();
}
