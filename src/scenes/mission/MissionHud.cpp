/*
 * Builds the whole mission canvas in code and hands its widgets to the gameplay components that
 * drive them. Build creates one canvas and a Layout helper, then calls a builder for each screen;
 * these store pointers to their labels and panels in GamePlay, MoneyCounterAdd and
 * WarnigController. Presses mostly travel back by button name through GamePlay's BtnClick, while
 * automatic fire and rating call their own methods. Creation order is drawing order, so the
 * sequence of calls in Build decides what covers what. Menus, offers and notices are created
 * hidden and wait for those components to show them.
 */
#include "scenes/mission/MissionHud.h"

#include <cctype>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/menu/LocalizedText.h"
#include "game/menu/MenuKeyboard.h"
#include "game/mission/CoinsSplash.h"
#include "game/mission/GamePlay.h"
#include "game/mission/MissionKeys.h"
#include "game/mission/MoneyCounterAdd.h"
#include "game/mission/TimedHide.h"
#include "game/mission/WarnigController.h"
#include "game/state/GlobalConstant.h"
#include "scenes/mission/FeedbackHud.h"

namespace {
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1};
const glm::vec4 kRed{0.95f, 0.3f, 0.25f, 1};
const glm::vec4 kDim{0, 0, 0, 0.6f};  // behind menus: the world stays visible
const glm::vec4 kCard{0.08f, 0.1f, 0.12f, 0.92f};
const glm::vec4 kChip{0, 0, 0, 0.45f};  // behind HUD counters, readable in sunlight
const glm::vec4 kButton{0.22f, 0.45f, 0.3f, 1};
const glm::vec4 kButtonQuiet{0.3f, 0.32f, 0.36f, 1};
// The alpha is low because the bands stack. At the very edge all four overlap, giving 1 - 0.84^4,
// about 0.5; where the widest band lies alone it is 0.16.
const glm::vec4 kWarning{0.85f, 0.05f, 0.03f, 0.16f};  // one band of the low-health edge glow
const float kKillNoticeSeconds = 1.5f;                 // game seconds a kill notice stays
const int kGlowBands = 4;                              // overlapping bands: darker at the edge
// With four bands the widths are 22, 44, 66 and 88, so the glow reaches 88 units into the screen.
const float kGlowBandWidth = 22.0f;                    // canvas units added per band

// Reads the global setting at the moment of the call, so a caption made from it goes stale until
// this is called again after a change.
std::string AutoFireCaption() {
    return GlobalConstant::isAutoFire ? Localization::Get().Text("hud.auto_on", "AUTO ON")
                                      : Localization::Get().Text("hud.auto_off", "AUTO OFF");
}

// "LOOK SENSITIVITY" → "hud.look_sensitivity": the text-table key of a HUD caption.
std::string HudKey(const std::string& words) {
    // The prefix also keeps back() valid below: the string is never empty, and trimming
    // underscores stops at the dot at the latest.
    std::string key = "hud.";
    for (char ch : words) {
        // The cast matters: passing a negative char to isalnum or tolower is undefined, and bytes
        // beyond ASCII can be negative.
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        } else if (ch == ' ' && key.back() != '_') {
            // Punctuation is dropped and a run of spaces gives one underscore, so "Low on health.
            // Watch a video to heal?" becomes "hud.low_on_health_watch_a_video_to_heal". Rewording
            // a caption therefore changes its key, and the text tables must follow.
            key += '_';
        }
    }
    while (key.back() == '_') key.pop_back();
    return key;
}

// Captions with words are looked up in the text tables; numbers and symbols stay as they are.
void Localize(Text& text, const std::string& words) {
    // "0", "/" and "*" have no letters and are left alone. "II" does have letters but is the pause
    // symbol, so it is excluded by name.
    bool hasLetters = false;
    for (char ch : words) hasLetters |= std::isalpha(static_cast<unsigned char>(ch)) != 0;
    if (hasLetters && words != "II") LocalizedText::Attach(text, HudKey(words), words);
}

// Hand-placed rectangles: anchor, offset from it and size, in canvas units.
class Layout {
  public:
    // The controller is kept just to wire up buttons; the layout itself is a short-lived local of
    // Build.
    explicit Layout(GamePlay& controller) : controller_(controller) {}

    // A container with no colour of its own, visible unless told otherwise. Switching it off hides
    // its whole subtree, which is how parts of a screen appear together.
    GameObject& Group(const std::string& name, Transform& parent, bool active = true) {
        GameObject& go = UiFactory::CreatePanel(parent, name).gameObject();
        go.SetActive(active);
        return go;
    }
    // The opposite default from Group: a coloured panel starts hidden, since these are the menus
    // and overlays that come up during play.
    GameObject& Panel(const std::string& name, Transform& parent, glm::vec4 colour,
                      bool active = false) {
        GameObject& go = UiFactory::CreatePanel(parent, name, colour).gameObject();
        go.SetActive(active);
        return go;
    }
    GameObject& Box(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size, glm::vec4 colour) {
        return UiFactory::CreateImage(parent, name, {anchor, at, size}, colour).gameObject();
    }
    // The text goes through Localize, so passing words here is enough to have them looked up;
    // number labels keep their starting text.
    Text& Label(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 at,
                glm::vec2 size, const std::string& words, float fontSize,
                TextAnchor align = TextAnchor::MiddleCenter, glm::vec4 colour = kWhite) {
        Text& text =
            UiFactory::CreateText(parent, name, {anchor, at, size}, words, fontSize, align);
        text.color = colour;
        Localize(text, words);
        return text;
    }
    // A button named as the controller's table names it, with its caption.
    GameObject& ButtonNamed(const std::string& name, Transform& parent, glm::vec2 anchor,
                            glm::vec2 at, glm::vec2 size, const std::string& caption,
                            glm::vec4 colour = kButton) {
        Button& button = UiFactory::CreateButton(parent, name, {anchor, at, size}, caption, colour);
        if (Text* label = button.gameObject().GetComponentInChildren<Text>())
            Localize(*label, caption);
        // The pointer is copied so that the handler does not capture `this`. The buttons outlive
        // the Layout, which is gone when Build returns.
        GamePlay* controller = &controller_;
        // The handler passes on the button's name, so buttons sharing a name, such as btnRetry in
        // three menus, lead to the same action. Renaming one here cuts it off from the controller.
        button.onClickName = [controller](const std::string& pressed) {
            controller->BtnClick(pressed);
        };
        return button.gameObject();
    }

  private:
    GamePlay& controller_;
};

// Builds what is on screen during play, all under gameOn, so that the controller can hide it with
// one switch. Offsets run right and down from the anchor, hence the negative x on the right and
// the negative y at the bottom.
void BuildPlayHud(Layout& ui, Transform& canvas, GamePlay& gp) {
    GameObject& gameOn = ui.Group("gameOn", canvas);
    gp.gameOn = &gameOn;
    Transform& hud = gameOn.transform();

    // Goals, top left: kills then charges, each "done / goal".
    ui.Box("KillChip", hud, Anchor::TopLeft, {20, 20}, {250, 56}, kChip);
    ui.Label("KillLabel", hud, Anchor::TopLeft, {32, 20}, {110, 56}, "KILLS", 24,
             TextAnchor::MiddleLeft);
    // The count is right-aligned up to x = 190 and the goal left-aligned from 210, so the slash
    // between them stays put however many digits either has.
    gp.totalKillText = &ui.Label("totalKillText", hud, Anchor::TopLeft, {140, 20}, {50, 56}, "0",
                                 32, TextAnchor::MiddleRight);
    ui.Label("KillSlash", hud, Anchor::TopLeft, {190, 20}, {20, 56}, "/", 32);
    gp.targetKillText = &ui.Label("targetKillText", hud, Anchor::TopLeft, {210, 20}, {50, 56}, "0",
                                  32, TextAnchor::MiddleLeft);
    // The second row repeats the first 64 units lower: a chip height of 56 plus a gap of 8.
    ui.Box("C4Chip", hud, Anchor::TopLeft, {20, 84}, {250, 56}, kChip);
    ui.Label("C4Label", hud, Anchor::TopLeft, {32, 84}, {110, 56}, "CHARGES", 24,
             TextAnchor::MiddleLeft);
    gp.totalC4Text = &ui.Label("totalC4Text", hud, Anchor::TopLeft, {140, 84}, {50, 56}, "0", 32,
                               TextAnchor::MiddleRight);
    ui.Label("C4Slash", hud, Anchor::TopLeft, {190, 84}, {20, 56}, "/", 32);
    gp.targetC4Text = &ui.Label("targetC4Text", hud, Anchor::TopLeft, {210, 84}, {50, 56}, "0", 32,
                                TextAnchor::MiddleLeft);

    // Pause, top right, large enough for a thumb.
    ui.ButtonNamed("btnPasue", hud, Anchor::TopRight, {-20, 20}, {84, 84}, "II", kButtonQuiet);

    // Automatic fire on and off, right of the goals (the top right belongs to the touch kit's
    // weapon switch and the ammunition readout); the caption tells which.
    Button& autoFire =
        UiFactory::CreateButton(hud, "btnAutoShoot", {Anchor::TopLeft, {290, 20}, {160, 56}},
                                AutoFireCaption(), kButtonQuiet);
    Text* autoFireCaption = autoFire.gameObject().GetComponentInChildren<Text>();
    // Capturing gp by reference is valid after this function returns, because it refers to the
    // controller itself, which must outlive the button. The setting is toggled first and the
    // caption read afterwards; the other way round it would show the old state.
    autoFire.onClick = [&gp, autoFireCaption] {
        gp.BtnAutoShoot();
        if (autoFireCaption) autoFireCaption->text = AutoFireCaption();
    };

    // Grenades left and health kits, on the right edge under the pause button.
    ui.Box("GrenadeChip", hud, Anchor::TopRight, {-20, 120}, {150, 52}, kChip);
    // From the right edge inward, the chip covers 20 to 170, the number 28 to 80 and the label 80
    // to 170. The kits row below uses the same columns.
    ui.Label("GrenadeLabel", hud, Anchor::TopRight, {-80, 120}, {90, 52}, "GREN", 22);
    gp.garnadText = &ui.Label("garnadText", hud, Anchor::TopRight, {-28, 120}, {52, 52}, "3", 30);
    ui.Box("HealthKitChip", hud, Anchor::TopRight, {-20, 180}, {150, 52}, kChip);
    ui.Label("HealthKitLabel", hud, Anchor::TopRight, {-80, 180}, {90, 52}, "KITS", 22);
    gp.HealthkitCountText =
        &ui.Label("HealthkitCountText", hud, Anchor::TopRight, {-28, 180}, {52, 52}, "1", 30);

    // Countdown of a placed charge, top centre.
    GameObject& timer = ui.Box("TimerObj", hud, Anchor::Top, {0, 20}, {160, 70}, kChip);
    gp.timerText = &ui.Label("timerText", timer.transform(), Anchor::Center, {0, 0}, {160, 70}, "0",
                             44, TextAnchor::MiddleCenter, kRed);
    // The countdown's label is a child of the box, so hiding the box hides both.
    timer.SetActive(false);
    gp.TimerObj = &timer;

    // Demolition controls, left of centre above the movement stick; shown by the points.
    gp.c4ReadyBtn =
        &ui.ButtonNamed("btnC4Ready", hud, Anchor::Bottom, {-130, -200}, {220, 80}, "PLANT");
    // While planting, the arming readout stands where the ready control was.
    GameObject& arming =
        ui.Box("c4ActivationBtn", hud, Anchor::Bottom, {-130, -200}, {220, 80}, kButtonQuiet);
    ui.Label("ArmingLabel", arming.transform(), Anchor::Center, {0, 0}, {220, 80}, "ARMING", 28,
             TextAnchor::MiddleCenter, kGold);
    gp.c4ActivationBtn = &arming;
    gp.btnChangeToGunControll = &ui.ButtonNamed("btnChangeToGunControll", hud, Anchor::Bottom,
                                                {130, -200}, {220, 80}, "GUN", kButtonQuiet);
    // The ready button and the arming readout share one rectangle, so they are meant to be shown
    // one at a time. All three controls start hidden.
    for (GameObject* control : {gp.c4ReadyBtn, gp.c4ActivationBtn, gp.btnChangeToGunControll})
        control->SetActive(false);

    gp.HUDNavigation = &ui.Group("HUDNavigation", hud);
}

// The touch controls have a root of their own beside gameOn, so controls and readouts can be
// switched off separately.
void BuildControls(Layout& ui, Transform& canvas, GamePlay& gp) {
    GameObject& controls = ui.Group("playerUI", canvas);
    gp.playerUI = &controls;
    gp.touchController = &UiFactory::CreateTouchController(controls.transform());
}

// The card and its contents are children of the dimmed panel, so showing pauseMenu brings up
// everything at once.
void BuildPause(Layout& ui, Transform& canvas, GamePlay& gp) {
    GameObject& pause = ui.Panel("pauseMenu", canvas, kDim);
    gp.pauseMenu = &pause;
    Transform& card =
        ui.Box("PauseCard", pause.transform(), Anchor::Center, {0, 0}, {560, 450}, kCard)
            .transform();
    ui.Label("PauseTitle", card, Anchor::Top, {0, 24}, {500, 70}, "PAUSED", 48);
    ui.Label("SensitivityLabel", card, Anchor::Top, {0, 110}, {500, 40}, "LOOK SENSITIVITY", 24);

    // Look sensitivity from barely moving to very fast; the mission loads the saved value.
    gp.senstivity = &UiFactory::CreateSlider(card, "senstivity", {Anchor::Top, {0, 160}, {440, 56}},
                                             0.5f, 10.0f, 3.0f);

    ui.ButtonNamed("btnResume", card, Anchor::Top, {0, 240}, {440, 76}, "RESUME");
    // Two buttons of 212 centred at -114 and 114 span -220 to 220, the same 440 as the one above,
    // with a gap of 16.
    ui.ButtonNamed("btnRetry", card, Anchor::Top, {-114, 336}, {212, 76}, "RETRY", kButtonQuiet);
    ui.ButtonNamed("btnMainMenu", card, Anchor::Top, {114, 336}, {212, 76}, "MENU", kButtonQuiet);
}

// Uses the same button names as the pause menu, so retry and menu need no handling of their own
// here.
void BuildFailure(Layout& ui, Transform& canvas, GamePlay& gp) {
    GameObject& failure = ui.Panel("gameOver", canvas, kDim);
    gp.gameOver = &failure;
    Transform& card =
        ui.Box("GameOverCard", failure.transform(), Anchor::Center, {0, 0}, {560, 360}, kCard)
            .transform();
    ui.Label("GameOverTitle", card, Anchor::Top, {0, 30}, {500, 80}, "MISSION FAILED", 48,
             TextAnchor::MiddleCenter, kRed);
    ui.ButtonNamed("btnRetry", card, Anchor::Top, {-114, 200}, {212, 80}, "RETRY");
    ui.ButtonNamed("btnMainMenu", card, Anchor::Top, {114, 200}, {212, 80}, "MENU", kButtonQuiet);
}

// Builds the result card and gives its parts to MoneyCounterAdd. The stars and the buttons sit in
// groups that start hidden and are handed to the counter, apart from the labels that are visible
// with the card.
void BuildSuccess(Layout& ui, Transform& canvas, GamePlay& gp, AudioSource& coins) {
    GameObject& success = ui.Panel("gameSuccess", canvas, kDim);
    gp.gameSuccess = &success;
    Transform& card =
        ui.Box("GameSuccessCard", success.transform(), Anchor::Center, {0, 0}, {640, 560}, kCard)
            .transform();
    ui.Label("GameSuccessTitle", card, Anchor::Top, {0, 24}, {600, 70}, "MISSION COMPLETE", 46,
             TextAnchor::MiddleCenter, kGold);

    // The counter lives on the hidden panel itself, so its activity is tied to the success screen
    // being shown.
    MoneyCounterAdd& counter = success.AddComponent<MoneyCounterAdd>();
    gp.moneyCounterAdd = &counter;
    counter.numOfiteration = 10;
    counter.rate = 0.1f;
    // The sound source is made by Build and sits outside this panel; only its address is stored,
    // so it must live as long as the counter.
    counter.coinsSource = &coins;

    GameObject& stars = ui.Group("startsObj", card, false);
    // Three stars at x = -90, 0 and 90, centred on the card.
    for (int i = -1; i <= 1; ++i)
        ui.Label("Star", stars.transform(), Anchor::Top, {i * 90.0f, 100}, {80, 70}, "*", 72,
                 TextAnchor::MiddleCenter, kGold);
    counter.startsObj = &stars;

    ui.Label("KillsLabel", card, Anchor::Top, {-120, 190}, {280, 56}, "KILLS", 28,
             TextAnchor::MiddleLeft);
    counter.totalKill = &ui.Label("totalKill", card, Anchor::Top, {150, 190}, {220, 56}, "0", 34,
                                  TextAnchor::MiddleRight);
    ui.Label("RewardLabel", card, Anchor::Top, {-120, 250}, {280, 56}, "REWARD", 28,
             TextAnchor::MiddleLeft);
    // Order matters: the reward label is entry 0 and the balance label, added below, is entry 1.
    // Swapping the two pushes would swap the places of the amounts.
    counter.rewradMoneyText.push_back(&ui.Label("rewradMoneyText0", card, Anchor::Top, {150, 250},
                                                {220, 56}, "0", 34, TextAnchor::MiddleRight,
                                                kGold));
    ui.Label("BalanceLabel", card, Anchor::Top, {-120, 310}, {280, 56}, "COINS", 28,
             TextAnchor::MiddleLeft);
    counter.rewradMoneyText.push_back(&ui.Label("rewradMoneyText1", card, Anchor::Top, {150, 310},
                                                {220, 56}, "0", 34, TextAnchor::MiddleRight,
                                                kGold));

    GameObject& buttons = ui.Group("AllButton", card, false);
    ui.ButtonNamed("btnNext", buttons.transform(), Anchor::Top, {0, 390}, {440, 76}, "NEXT");
    ui.ButtonNamed("btnRetry", buttons.transform(), Anchor::Top, {-114, 476}, {212, 64}, "RETRY",
                   kButtonQuiet);
    ui.ButtonNamed("btnMainMenu", buttons.transform(), Anchor::Top, {114, 476}, {212, 64}, "MENU",
                   kButtonQuiet);
    // Anchored to the top right with y at -60 and a height of 52, the button ends 8 units above
    // the card's edge. It calls RateUs directly, so its name does not go through BtnClick.
    Button& rate =
        UiFactory::CreateButton(buttons.transform(), "btnRateUs",
                                {Anchor::TopRight, {-20, -60}, {150, 52}}, "RATE US", kButtonQuiet);
    if (Text* label = rate.gameObject().GetComponentInChildren<Text>()) Localize(*label, "RATE US");
    rate.onClick = [&gp] { gp.RateUs(); };
    counter.AllButton = &buttons;
}

// Bands along the four edges of `parent`, each wider than the last, so the red deepens toward
// the edge.
void EdgeGlow(Layout& ui, Transform& parent) {
    // The anchors stretch a band along its edge, the pivot pins it there, and `across` is the
    // direction in which it gains width.
    struct Edge {
        glm::vec2 anchorMin, anchorMax, pivot, across;
    };
    const Edge edges[] = {{{0, 0}, {1, 0}, {0.5f, 0}, {0, 1}},
                          {{0, 1}, {1, 1}, {0.5f, 1}, {0, 1}},
                          {{0, 0}, {0, 1}, {0, 0.5f}, {1, 0}},
                          {{1, 0}, {1, 1}, {1, 0.5f}, {1, 0}}};
    for (int band = 1; band <= kGlowBands; ++band) {
        for (const Edge& edge : edges) {
            // The rectangle given to Box is a throwaway; the anchors, pivot and size that count
            // are set just below.
            RectTransform& r =
                *ui.Box("wariningGlow", parent, Anchor::TopLeft, {0, 0}, {0, 0}, kWarning)
                     .GetComponent<RectTransform>();
            r.anchorMin = edge.anchorMin;
            r.anchorMax = edge.anchorMax;
            r.pivot = edge.pivot;
            r.anchoredPosition = glm::vec2(0.0f);
            // A zero in `across` leaves the stretched axis at the parent's full length. The third
            // band on a horizontal edge gets (0, 66): full width, 66 deep.
            r.sizeDelta = edge.across * (kGlowBandWidth * static_cast<float>(band));
            // Without this the bands would swallow touches meant for the controls near the
            // screen's edges.
            r.GetComponent<Image>()->raycastTarget = false;
        }
    }
}

// The low-health overlay and the kill notice, with the component that shows them. Neither
// takes touches: the controls under them keep working.
void BuildWarnings(Layout& ui, Scene& scene, Transform& canvas, GamePlay& gp) {
    // The component gets an object of its own outside the canvas, so it stays active while the
    // overlay and the notice it controls are hidden.
    WarnigController& warn =
        scene.CreateGameObject("WarnigController").AddComponent<WarnigController>();
    // The player is read here, once, so the controller's fPSPlayer must be set before the HUD is
    // built.
    warn.fpsPlayer = gp.fPSPlayer;

    // A red glow along the screen's edges; the middle of the view stays clear for aiming.
    GameObject& overlay = ui.Panel("wariningPannel", canvas, glm::vec4(0.0f));
    // The overlay itself is fully transparent; the bands and the text provide all that is seen,
    // and they show and hide with it.
    EdgeGlow(ui, overlay.transform());
    Text& words = ui.Label("wariningText", overlay.transform(), Anchor::Top, {0, 150}, {500, 50},
                           "LOW HEALTH", 30, TextAnchor::MiddleCenter, kRed);
    words.raycastTarget = false;
    warn.wariningPannel = &overlay;

    GameObject& notice = ui.Box("killPannel", canvas, Anchor::Center, {0, -240}, {300, 70}, kChip);
    if (auto* image = notice.GetComponent<Image>()) image->raycastTarget = false;
    ui.Label("killLabel", notice.transform(), Anchor::Left, {20, 0}, {170, 70}, "KILLS", 30,
             TextAnchor::MiddleLeft, kGold);
    warn.killCountText = &ui.Label("killCountText", notice.transform(), Anchor::Right, {-20, 0},
                                   {100, 70}, "0", 40, TextAnchor::MiddleRight, kGold);
    // TimedHide sits on the notice and gets the count label to watch, so the label has to be
    // created first.
    TimedHide& hide = notice.AddComponent<TimedHide>();
    hide.seconds = kKillNoticeSeconds;
    hide.watch = warn.killCountText;
    notice.SetActive(false);
    warn.killPannel = &notice;
}

// A frame of four bars around the button the keyboard has reached; MenuKeyboard places it.
RectTransform& KeyboardFocus(Layout& ui, Transform& canvas) {
    RectTransform& focus = UiFactory::CreateRect(canvas, "KeyboardFocus", {});
    constexpr float kBar = 4.0f;  // canvas units
    struct Bar {
        glm::vec2 anchorMin, anchorMax, pivot, size;
    };
    // Each bar is stretched along one side of the focus rectangle and is 4 units thick. As the
    // bars are anchored to that rectangle, resizing it for another button reshapes the frame
    // without touching them.
    for (const Bar& bar :
         {Bar{{0, 0}, {1, 0}, {0.5f, 0}, {0, kBar}}, Bar{{0, 1}, {1, 1}, {0.5f, 1}, {0, kBar}},
          Bar{{0, 0}, {0, 1}, {0, 0.5f}, {kBar, 0}}, Bar{{1, 0}, {1, 1}, {1, 0.5f}, {kBar, 0}}}) {
        RectTransform& r =
            *ui.Box("Frame", focus.transform(), Anchor::TopLeft, {0, 0}, bar.size, kGold)
                 .GetComponent<RectTransform>();
        r.anchorMin = bar.anchorMin;
        r.anchorMax = bar.anchorMax;
        r.pivot = bar.pivot;
        r.anchoredPosition = glm::vec2(0.0f);
        r.sizeDelta = bar.size;
        // The frame lies over the focused button, so it must let presses through to it.
        r.GetComponent<Image>()->raycastTarget = false;
    }
    focus.gameObject().SetActive(false);
    return focus;
}

// Makes a hidden "watch a video" question. The watch button's name is a parameter so that the
// controller can tell which offer was accepted, while refusing uses btnNotNow in both.
GameObject& BuildOffer(Layout& ui, Transform& canvas, const std::string& name,
                       const std::string& message, const std::string& watchButton) {
    GameObject& offer = ui.Panel(name, canvas, kDim);
    Transform& card =
        ui.Box(name + "Card", offer.transform(), Anchor::Center, {0, 0}, {600, 340}, kCard)
            .transform();
    // The whole question serves as the source of its text-table key, so editing the message means
    // a new key.
    ui.Label(name + "Text", card, Anchor::Top, {0, 30}, {540, 120}, message, 32);
    ui.ButtonNamed(watchButton, card, Anchor::Top, {-130, 200}, {240, 80}, "WATCH VIDEO");
    ui.ButtonNamed("btnNotNow", card, Anchor::Top, {130, 200}, {240, 80}, "NOT NOW", kButtonQuiet);
    return offer;
}

// A short notice above the middle of the screen, hidden at first. CoinsSplash is on the splash
// object itself and gets the controller to work with.
void BuildSplash(Layout& ui, Transform& canvas, GamePlay& gp) {
    GameObject& splash =
        ui.Box("coinsAddedSplash", canvas, Anchor::Center, {0, -160}, {360, 90}, kChip);
    ui.Label("coinsAddedText", splash.transform(), Anchor::Center, {0, 0}, {360, 90}, "+1000 COINS",
             44, TextAnchor::MiddleCenter, kGold);
    splash.AddComponent<CoinsSplash>().controller = &gp;
    splash.SetActive(false);
    gp.coinsAddedSplash = &splash;
}
}  // namespace

// Call once per mission scene, after the controller has its player. The controller is kept by
// reference in button handlers and components, so it must outlive the canvas.
void MissionHud::Build(Scene& scene, GamePlay& controller) {
    Transform& canvas = UiFactory::CreateCanvas(scene, "Canvas").transform();
    Layout ui(controller);

    // Drawn in this order: controls under the HUD, menus over both.
    BuildControls(ui, canvas, controller);
    BuildPlayHud(ui, canvas, controller);
    FeedbackHud::RegisterTemplates();
    FeedbackHud::Build(scene, canvas);
    // The warnings come after the play HUD and before the menus, so the red glow tints the HUD but
    // never covers a menu.
    BuildWarnings(ui, scene, canvas, controller);
    BuildSplash(ui, canvas, controller);
    BuildPause(ui, canvas, controller);
    BuildFailure(ui, canvas, controller);

    // Attached to the canvas rather than to the success panel, so hiding that panel does not
    // switch the source off. It is created before BuildSuccess, which stores its address.
    GameObject& coins = scene.CreateGameObject("CoinsSound", &canvas);
    AudioSource& coinSource = coins.AddComponent<AudioSource>();
    coinSource.clip = AudioClip::Load("sounds/coin.wav");
    // The clip repeats until something stops it, so whoever starts the coin sound must also end
    // it.
    coinSource.loop = true;
    coinSource.playOnAwake = false;
    BuildSuccess(ui, canvas, controller, coinSource);

    // The offers are created after the other menus and are therefore drawn over them.
    controller.recoverHealthPannel =
        &BuildOffer(ui, canvas, "recoverHealthPannel", "Low on health. Watch a video to heal?",
                    "btnWatchVideoHealth");
    controller.recoverGarnadePannel =
        &BuildOffer(ui, canvas, "recoverGarnadePannel",
                    "Out of grenades. Watch a video for 3 more?", "btnWatchVideoGranade");

    // Keyboard handling lives outside the canvas, so no hidden panel can switch it off.
    MissionKeys& keys = scene.CreateGameObject("MissionKeys").AddComponent<MissionKeys>();
    keys.controller = &controller;
    MenuKeyboard& menuKeys = keys.gameObject().AddComponent<MenuKeyboard>();
    // The focus frame is created last on the canvas, which draws it on top of whichever panel is
    // open.
    menuKeys.highlight = &KeyboardFocus(ui, canvas);
    menuKeys.SetEnabled(false);  // on only while a panel is open
    keys.menuKeys = &menuKeys;
}
