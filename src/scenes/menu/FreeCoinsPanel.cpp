/*
 * Builds the free-coins screen under an existing panel and hands its changing widgets to a
 * WatchVideoStore component. Captions are fixed here, while the rewards, counts and balance are
 * value texts that the component receives by pointer. All the buttons, on the panel and in the
 * overlay, go through one click handler that forwards a name to WatchVideoStore::BtnClick.
 */
#include "scenes/menu/FreeCoinsPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/menu/WatchVideoStore.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuStyle.h"
#include "scenes/menu/MenuWidgets.h"

// Needs watchVideoPannel to exist. The other panels taken from p are only stored, so they too must
// be made before this runs, or the screen keeps null links.
void FreeCoinsPanel::Build(MenuParts& p) {
    using namespace MenuStyle;
    Transform& panel = p.watchVideoPannel->transform();
    WatchVideoStore& screen = p.watchVideoPannel->AddComponent<WatchVideoStore>();
    // Captures the component by reference; it lives on the panel that holds the buttons. Because
    // the name is what reaches BtnClick, renaming a button here changes what the handler receives.
    auto click = [&screen](const std::string& name) { screen.BtnClick(name); };

    MenuWidgets::BackButton(panel, "btnCancel").onClickName = click;
    MenuWidgets::Label(panel, "Title", {Anchor::Top, {0, 22}, {600, 60}}, "coins.title",
                       "FREE COINS", kTitle, TextAnchor::MiddleCenter);
    screen.money =
        &MenuWidgets::CoinCounter(panel, "money", {Anchor::TopRight, {-24, 20}, {200, kBarHeight}});
    MenuWidgets::Label(panel, "Intro", {Anchor::Top, {0, 96}, {1100, 40}}, "coins.intro",
                       "Watch videos to fill an offer; each full offer pays its coins.", kBody,
                       TextAnchor::MiddleCenter, kMuted);

    for (int slot = 1; slot <= 4; ++slot) {
        // Slots count from 1 in the object names and from 0 in the component's arrays: slot 3 is
        // "Offer3" and "watc3", but rewardText[2].
        const size_t i = static_cast<size_t>(slot - 1);
        // Gives -435, -145, 145 and 435, a row centred on the panel. Cards are 270 wide and 290
        // apart, which leaves a gap of 20.
        const float x = -435.0f + 290.0f * static_cast<float>(slot - 1);
        Image& card = MenuWidgets::Box(panel, "Offer" + std::to_string(slot),
                                       {Anchor::Top, {x, 156}, {270, 360}}, kBox);
        Transform& c = card.transform();
        UiFactory::CreateImage(c, "Coin", {Anchor::Top, {0, 22}, {64, 64}}, kCoin,
                               Sprite::Circle());
        screen.rewardText[i] =
            &MenuWidgets::Value(c, "rewardText", {Anchor::Top, {0, 96}, {250, 54}}, 42.0f,
                                TextAnchor::MiddleCenter, kCoin);
        MenuWidgets::Label(c, "Caption", {Anchor::Top, {0, 160}, {250, 30}}, "coins.watched",
                           "Videos watched", kSmall, TextAnchor::MiddleCenter, kMuted);
        // The count is right-aligned and the total below left-aligned, so both close up to the
        // slash in the middle and read as "2 / 5" whatever their number of digits.
        screen.watchvideoCount[i] =
            &MenuWidgets::Value(c, "watchvideoCount", {Anchor::Top, {-62, 194}, {90, 44}}, 32.0f,
                                TextAnchor::MiddleRight);
        MenuWidgets::Value(c, "Of", {Anchor::Top, {0, 194}, {24, 44}}, 32.0f,
                           TextAnchor::MiddleCenter, kMuted)
            .text = "/";
        screen.TotalWatchVideoText[i] =
            &MenuWidgets::Value(c, "TotalWatchVideoText", {Anchor::Top, {62, 194}, {90, 44}}, 32.0f,
                                TextAnchor::MiddleLeft, kMuted);
        MenuWidgets::TextButton(c, "watc" + std::to_string(slot),
                                {Anchor::Bottom, {0, -22}, {226, 68}}, "coins.watch", "WATCH",
                                kAccent, 26.0f)
            .onClickName = click;
    }
    Text& notice = MenuWidgets::Label(panel, "VideoNotice", {Anchor::Bottom, {0, -96}, {1000, 60}},
                                      "coins.unavailable",
                                      "Videos are not available right now. Please try again later.",
                                      kBody, TextAnchor::MiddleCenter, kCoin);
    // The component gets the notice's object rather than its text, since the wording is fixed and
    // only its visibility can need to change.
    screen.unavailableNotice = &notice.gameObject();

    // The overlay's root holds the box, its texts and the OK button, so switching that one object
    // shows or hides them together.
    RectTransform& error = MenuWidgets::Screen(panel, "erroPanel", kOverlay);
    Image& box =
        MenuWidgets::Box(error.transform(), "Box", {Anchor::Center, {0, 0}, {580, 290}}, kBox);
    MenuWidgets::Label(box.transform(), "Title", {Anchor::Top, {0, 28}, {520, 50}},
                       "coins.offline.title", "No connection", kHeading, TextAnchor::MiddleCenter,
                       kCoin);
    MenuWidgets::Label(box.transform(), "Body", {Anchor::Top, {0, 92}, {520, 80}},
                       "coins.offline.body", "Connect to the internet to watch videos.", kBody,
                       TextAnchor::MiddleCenter);
    MenuWidgets::TextButton(box.transform(), "btnErrorOk", {Anchor::Bottom, {0, -28}, {240, 66}},
                            "menu.ok", "OK", kButton)
        .onClickName = click;
    screen.erroPanel = &error.gameObject();

    // Links to the panels this screen can move between, its own included.
    screen.videoStore = p.watchVideoPannel;
    screen.mainPannel = p.firstMenu;
    screen.gunStore = p.weaponPannel;
}
