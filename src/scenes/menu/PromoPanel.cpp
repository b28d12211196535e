/*
 * Builds the promotion card in the bottom-right corner of the first menu and hands its widgets to
 * a SelfCrossPromotionHandler. The saved promotion settings and store links are copied into the
 * handler first, then the card, icon, title and two buttons are made, and last their pointers are
 * stored in the handler. What the card shows is left to the handler; here the title stays empty
 * and the icon has no picture.
 */
#include "scenes/menu/PromoPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/StoreLinks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/SoundManager.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/SelfCrossPromotionHandler.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuStyle.h"
#include "scenes/menu/MenuWidgets.h"

namespace {
constexpr float kCardWidth = 440.0f, kCardHeight = 196.0f, kIcon = 128.0f, kPad = 16.0f;
}

void PromoPanel::Build(MenuParts& p) {
    using namespace MenuStyle;
    // The first menu must already exist, as the pointer is used without a check.
    Transform& first = p.firstMenu->transform();
    // The handler sits on an always-active holder: the card itself is hidden until it has an app.
    RectTransform& holder = UiFactory::CreateRect(
        first, "SelfCrossPromo", {Anchor::BottomRight, {-24, -24}, {kCardWidth, kCardHeight}});
    auto& promo = holder.gameObject().AddComponent<SelfCrossPromotionHandler>();
    const PromoSettings settings = PromoSettings::Load();
    promo.configFileUrl = settings.configFileUrl;
    promo.logOn = settings.logOn;
    promo.timeoutSeconds = settings.timeoutSeconds;
    promo.store = StoreLinks::Load();

    Image& card = MenuWidgets::Box(holder.transform(), "PromoCard",
                                   {Anchor::Center, {0, 0}, {kCardWidth, kCardHeight}}, kBox);
    Transform& c = card.transform();
    MenuWidgets::Label(c, "PromoHeading", {Anchor::TopLeft, {kPad, 8}, {kCardWidth - 2 * kPad, 30}},
                       "promo.title", "MORE FROM US", kSmall, TextAnchor::MiddleLeft, kAccent);
    Image& icon = UiFactory::CreateImage(c, "PromoImage",
                                         {Anchor::BottomLeft, {kPad, -kPad}, glm::vec2(kIcon)});
    icon.preserveAspect = true;
    // The icon takes no pointer hits, so it cannot catch a press.
    icon.raycastTarget = false;
    // Text starts at 16 + 128 + 16 = 160, which leaves 440 - 160 - 16 = 264 units of width.
    const float right = kPad + kIcon + kPad, textWidth = kCardWidth - right - kPad;
    Text& title =
        MenuWidgets::Value(c, "PromoTitle", {Anchor::TopLeft, {right, 44}, {textWidth, 56}}, kBody);
    // Two buttons and one gap fill the text width: (264 - 16) / 2 = 124 each.
    const float buttonWidth = (textWidth - kPad) / 2.0f;
    Button& play = MenuWidgets::TextButton(c, "PlayBtn",
                                           {Anchor::BottomLeft, {right, -kPad}, {buttonWidth, 58}},
                                           "promo.play", "PLAY", kGo, 22.0f);
    Button& ok = MenuWidgets::TextButton(c, "OkBtn",
                                         {Anchor::BottomRight, {-kPad, -kPad}, {buttonWidth, 58}},
                                         "promo.ok", "OK", kButton, 22.0f);

    // The feed sets onClick (the store page); the click sound is the menu's, as on every button.
    SoundManager* sound = &p.sound;
    // The lambda copies the sound pointer and not the MenuParts reference, so the sound manager
    // must outlive both buttons.
    for (Button* b : {&play, &ok})
        b->onClickName = [sound](const std::string&) { sound->btnClickSound(); };

    promo.panel = &card.gameObject();
    promo.PromoImage = &icon;
    promo.TitleText = &title;
    promo.PlayBtn = &play;
    promo.OkBtn = &ok;
}
