/*
 * Wraps the UI factory in the menu's own building blocks, so the panels share one look. Text with
 * a fixed wording goes through Label or TextButton, which attach a translation key along with the
 * English text, while Value makes text to be filled in at run time. Larger pieces such as the coin
 * counter, outline and lock are composed from these and from plain images. The gradient and
 * vignette are computed pixel by pixel through one shared painter, so they need no image files.
 */
#include "scenes/menu/MenuWidgets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/menu/LocalizedText.h"
#include "scenes/menu/MenuStyle.h"

namespace {
// A texture of w × h whose alpha comes from f(u, v) in 0..1, in the given colour.
std::shared_ptr<Sprite> Painted(int w, int h, glm::vec3 rgb, float (*alpha)(float, float)) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            // Samples at pixel centres: with w = 256 the first u is 0.5 / 256, about 0.002, and
            // the last about 0.998. The clamp keeps the byte conversion below in range.
            const float a = std::clamp(alpha((x + 0.5f) / w, (y + 0.5f) / h), 0.0f, 1.0f);
            px[i] = static_cast<uint8_t>(rgb.r * 255);
            px[i + 1] = static_cast<uint8_t>(rgb.g * 255);
            px[i + 2] = static_cast<uint8_t>(rgb.b * 255);
            px[i + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
        }
    auto texture = std::make_shared<Texture>(w, h, std::move(px), "MenuPainted");
    // Stops filtering at one edge from mixing in the opposite one, which would show in a gradient
    // that is dark on the left and clear on the right.
    texture->repeat = false;
    return std::make_shared<Sprite>(texture);
}
}  // namespace

Text& MenuWidgets::Label(Transform& parent, const std::string& name, UiPlace place,
                         const std::string& key, const std::string& english, float size,
                         TextAnchor align, glm::vec4 color) {
    Text& t = UiFactory::CreateText(parent, name, place, english, size, align);
    t.color = color;
    LocalizedText::Attach(t, key, english);
    return t;
}

Text& MenuWidgets::Value(Transform& parent, const std::string& name, UiPlace place, float size,
                         TextAnchor align, glm::vec4 color) {
    Text& t = UiFactory::CreateText(parent, name, place, "", size, align);
    t.color = color;
    return t;
}

Button& MenuWidgets::TextButton(Transform& parent, const std::string& name, UiPlace place,
                                const std::string& key, const std::string& english, glm::vec4 color,
                                float fontSize) {
    Button& b = UiFactory::CreateButton(parent, name, place, english, color);
    // The factory call takes no font size or translation key, so both are applied to its "Label"
    // child afterwards. If that child or its Text is absent, the button is still returned, with
    // the factory's styling.
    if (Transform* label = b.transform().Find("Label")) {
        if (Text* t = label->gameObject().GetComponent<Text>()) {
            t->fontSize = fontSize;
            t->color = MenuStyle::kText;
            LocalizedText::Attach(*t, key, english);
        }
    }
    return b;
}

Button& MenuWidgets::BackButton(Transform& parent, const std::string& name) {
    return TextButton(parent, name,
                      {Anchor::TopLeft, {24, 20}, {MenuStyle::kBackWidth, MenuStyle::kBarHeight}},
                      "menu.back", "< Back", MenuStyle::kButton, 24.0f);
}

RectTransform& MenuWidgets::Screen(Transform& parent, const std::string& name, glm::vec4 dim,
                                   bool shown) {
    RectTransform& rt = UiFactory::CreatePanel(parent, name, dim);
    rt.gameObject().SetActive(shown);
    return rt;
}

Image& MenuWidgets::Box(Transform& parent, const std::string& name, UiPlace place,
                        glm::vec4 color) {
    return UiFactory::CreateImage(parent, name, place, color);
}

// Returns the number's Text, not the box around it; the box gets the name with "Box" added.
Text& MenuWidgets::CoinCounter(Transform& parent, const std::string& name, UiPlace place) {
    Image& box = Box(parent, name + "Box", place, MenuStyle::kBox);
    const float h = place.size.y;
    // Everything scales with the height. For a 200 × 56 place the coin is 31.36 and the margin
    // 13.44, which leaves 200 - 31.36 - 3 * 13.44 = 128.32 for the number. The three margins lie
    // left of the coin, between coin and number, and right of the number.
    const float coin = h * 0.56f, margin = h * 0.24f;
    UiFactory::CreateImage(box.transform(), "Coin", {Anchor::Left, {margin, 0}, glm::vec2(coin)},
                           MenuStyle::kCoin, Sprite::Circle());
    return Value(box.transform(), name,
                 {Anchor::Right, {-margin, 0}, {place.size.x - coin - 3 * margin, h}}, h * 0.52f,
                 TextAnchor::MiddleRight, MenuStyle::kCoin);
}

RectTransform& MenuWidgets::Outline(Transform& parent, const std::string& name, glm::vec4 color,
                                    float thickness) {
    RectTransform& frame = UiFactory::CreatePanel(parent, name);
    // Each bar's anchors span one full edge of the frame, so its size adds nothing along that edge
    // and only the thickness across it. With a thickness of 4 the first bar is as wide as the
    // frame and 4 high, and the bars follow when the frame is resized.
    const struct {
        glm::vec2 min, max, size;
    } bars[] = {{{0, 0}, {1, 0}, {0, thickness}},
                {{0, 1}, {1, 1}, {0, thickness}},
                {{0, 0}, {0, 1}, {thickness, 0}},
                {{1, 0}, {1, 1}, {thickness, 0}}};
    int i = 0;
    for (const auto& bar : bars) {
        GameObject& go = parent.gameObject().scene().CreateGameObject("Bar" + std::to_string(i++),
                                                                      &frame.transform());
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = bar.min;
        rt.anchorMax = bar.max;
        rt.sizeDelta = bar.size;
        Image& image = go.AddComponent<Image>();
        image.color = color;
        // Lets clicks through to the widget being outlined.
        image.raycastTarget = false;
    }
    return frame;
}

RectTransform& MenuWidgets::Lock(Transform& parent, const std::string& name) {
    RectTransform& shade = UiFactory::CreatePanel(parent, name, {0.02f, 0.02f, 0.03f, 0.7f});
    // Neither the shade nor the two lock shapes take raycasts, so whatever lies under the lock
    // still receives the click.
    shade.gameObject().GetComponent<Image>()->raycastTarget = false;
    Image& shackle =
        UiFactory::CreateImage(shade.transform(), "Shackle", {Anchor::Center, {0, -44}, {34, 34}},
                               MenuStyle::kMuted, Sprite::Ring(0.28f));
    shackle.raycastTarget = false;
    // Drawn after the ring and overlapping it: the ring reaches from -61 to -27 and the body from
    // -38 to -6, so the body hides the ring's lower part and leaves an arch.
    Image& body = UiFactory::CreateImage(shade.transform(), "Body",
                                         {Anchor::Center, {0, -22}, {44, 32}}, MenuStyle::kMuted);
    body.raycastTarget = false;
    return shade;
}

std::shared_ptr<Sprite> MenuWidgets::MenuGradient() {
    // Alpha falls in a straight line from 0.82 at the left edge to 0 at 62% of the width; halfway
    // there, at u = 0.31, it is 0.41. It does not depend on v, so 4 rows are enough.
    return Painted(256, 4, {0.02f, 0.03f, 0.04f}, [](float u, float) {
        return 0.82f * (1.0f - std::clamp(u / 0.62f, 0.0f, 1.0f));
    });
}

std::shared_ptr<Sprite> MenuWidgets::StoreVignette() {
    return Painted(128, 72, {0.02f, 0.03f, 0.04f}, [](float u, float v) {
        // Offsets from the centre, scaled to reach 1 at each edge. Alpha stays at 0.25 out to a
        // distance of 0.35, reaches 0.25 + 0.6 * 0.65 = 0.64 at the middle of an edge, and is
        // capped at 0.85 in the corners.
        const float dx = (u - 0.5f) / 0.5f, dy = (v - 0.5f) / 0.5f;
        return 0.25f + 0.6f * std::clamp(std::sqrt(dx * dx + dy * dy) - 0.35f, 0.0f, 1.0f);
    });
}

std::shared_ptr<Sprite> MenuWidgets::Solid(glm::vec4 color) {
    // Components must lie in 0..1, as nothing clamps them here. The conversion truncates: 0.96
    // becomes 244.
    return std::make_shared<Sprite>(
        Texture::Solid(static_cast<uint8_t>(color.r * 255), static_cast<uint8_t>(color.g * 255),
                       static_cast<uint8_t>(color.b * 255), static_cast<uint8_t>(color.a * 255)));
}
