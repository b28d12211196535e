/*
 * Builds the mission map and the briefing panel from the level table. The map has a grid button, a
 * lock and a detail card for each level, plus one pair of goal numbers shared by the cards; the
 * briefing is a single page with texts to be filled per level. A level's zero-based index ties it
 * all together: it is the argument of every level button and the position in the lists given to
 * LevelSelectionController and MissionObjective, so both panels must walk the levels in the same
 * order.
 */
#include "scenes/menu/LevelPanels.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/LevelSelectionController.h"
#include "game/menu/MissionObjective.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuStyle.h"
#include "scenes/menu/MenuWidgets.h"

namespace {
constexpr int kColumns = 4;
// Four columns of 176 with three gaps of 10 take 734 units, so the grid runs from x 36 to 770.
constexpr float kGridLeft = 36.0f, kGridTop = 100.0f, kGridHeight = 580.0f;  // canvas units
constexpr float kCellWidth = 176.0f, kCellGap = 10.0f;
constexpr float kCardWidth = 470.0f;

// "village_square" → "Village square": the English name of a region without a table entry.
std::string RegionEnglish(const std::string& region) {
    std::string out = region;
    std::replace(out.begin(), out.end(), '_', ' ');
    // The cast to unsigned char matters: toupper is undefined for a negative char, which a
    // non-ASCII first byte can be. The empty check protects out[0].
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// Makes the two captions with their numbers and returns the number texts through kills and
// charges. Offsets are from the right edge: in a parent 470 wide, the kills column spans 20 to 240
// and the charges column 250 to 456.
void Objectives(Transform& parent, Text*& kills, Text*& charges, float top) {
    using namespace MenuStyle;
    MenuWidgets::Label(parent, "KillCaption", {Anchor::TopRight, {-230, top}, {220, 34}},
                       "level.kills", "Enemies to eliminate", kSmall, TextAnchor::MiddleLeft,
                       kMuted);
    kills = &MenuWidgets::Value(parent, "killText", {Anchor::TopRight, {-230, top + 32}, {220, 48}},
                                40.0f, TextAnchor::MiddleLeft, kAccent);
    MenuWidgets::Label(parent, "PlantBombCaption", {Anchor::TopRight, {-14, top}, {206, 34}},
                       "level.charges", "Charges to detonate", kSmall, TextAnchor::MiddleLeft,
                       kMuted);
    charges =
        &MenuWidgets::Value(parent, "PlantBombText", {Anchor::TopRight, {-14, top + 32}, {206, 48}},
                            40.0f, TextAnchor::MiddleLeft, kAccent);
}

// Fills the map panel. The levelSelection panel must exist already, and so must the panels linked
// at the end, since their pointers are copied as they are now.
void LevelMap(MenuParts& p) {
    using namespace MenuStyle;
    Transform& panel = p.levelSelection->transform();
    LevelSelectionController& map = p.levelSelection->AddComponent<LevelSelectionController>();
    Button& back = MenuWidgets::BackButton(panel, "btnBackStore");
    // The click handlers here keep a reference to the controller, which lives on the panel that
    // owns the buttons.
    back.onClick = [&map] { map.BtnBack(); };
    MenuWidgets::Label(panel, "Title", {Anchor::TopLeft, {220, 22}, {560, 60}}, "level.title",
                       "SELECT MISSION", kTitle, TextAnchor::MiddleLeft);

    const std::vector<LevelData>& levels = p.levels.levels();
    const int count = static_cast<int>(levels.size());
    // Rounds up: 10 levels need (10 + 3) / 4 = 3 rows. An empty table counts as one row, so the
    // next line never divides by zero.
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    // Cells shrink to fit the grid's height but grow no taller than 150: 3 rows would allow 183
    // and get 150, while 5 rows get 580 / 5 - 10 = 106.
    const float cellHeight = std::min(150.0f, kGridHeight / static_cast<float>(rows) - kCellGap);

    Image& cardArea = MenuWidgets::Box(panel, "CardArea",
                                       {Anchor::TopRight, {-32, 100}, {kCardWidth, 580}}, kBox);
    MenuWidgets::Label(cardArea.transform(), "Hint", {Anchor::Center, {0, -60}, {400, 80}},
                       "level.hint", "Choose a mission on the map.", kBody,
                       TextAnchor::MiddleCenter, kMuted);

    for (int i = 0; i < count; ++i) {
        const LevelData& level = levels[static_cast<size_t>(i)];
        const std::string n = std::to_string(i);
        // Fills row by row: level 5 is in column 1 of row 1, so x is 36 + 186 = 222 and, with
        // cells 150 high, y is 100 + 160 = 260.
        const glm::vec2 at{kGridLeft + (kCellWidth + kCellGap) * static_cast<float>(i % kColumns),
                           kGridTop + (cellHeight + kCellGap) * static_cast<float>(i / kColumns)};
        Button& button = UiFactory::CreateButton(
            panel, "btnLevel" + n, {Anchor::TopLeft, at, {kCellWidth, cellHeight}}, "", kButton);
        // The level comes in through clickArg, not through the capture, so the same handler suits
        // every button and clickArg must be the zero-based index. Players see i + 1.
        button.onClickInt = [&map](int level) { map.MissionBtn(level); };
        button.clickArg = i;
        // Starts unclickable and with a lock on it; the controller gets both through levelButtons
        // and locksImg.
        button.SetInteractable(false);
        // Sizes follow the cell so that many rows still fit: a cell 150 high gives the full 46
        // font, one 106 high gives about 38.
        MenuWidgets::Value(button.transform(), "Number",
                           {Anchor::Top, {0, 6}, {kCellWidth, cellHeight * 0.45f}},
                           std::min(46.0f, cellHeight * 0.36f), TextAnchor::MiddleCenter, kAccent)
            .text = std::to_string(i + 1);
        MenuWidgets::Label(button.transform(), "Name",
                           {Anchor::Bottom, {0, -8}, {kCellWidth - 12, cellHeight * 0.42f}},
                           level.nameKey, level.name, kSmall, TextAnchor::MiddleCenter);
        RectTransform& lock = MenuWidgets::Lock(button.transform(), "lock" + n);
        // These lists and levelallButton below each gain one entry per level. Skipping a level in
        // one of them would shift its later entries away from their clickArg.
        map.levelButtons.push_back(&button);
        map.locksImg.push_back(&lock.gameObject());
        map.objective.push_back({level.tagetkill, level.Numc4explosion});

        // Has the same rectangle as CardArea and full opacity, so an open card covers the hint
        // beneath it.
        Image& card =
            MenuWidgets::Box(panel, "card" + n, {Anchor::TopRight, {-32, 100}, {kCardWidth, 580}},
                             {kBox.r, kBox.g, kBox.b, 1.0f});
        Transform& c = card.transform();
        MenuWidgets::Value(c, "Number", {Anchor::TopLeft, {22, 18}, {120, 30}}, kSmall,
                           TextAnchor::MiddleLeft, kMuted)
            .text = "#" + std::to_string(i + 1);
        MenuWidgets::Label(c, "Name", {Anchor::TopLeft, {22, 46}, {kCardWidth - 44, 48}},
                           level.nameKey, level.name, 34.0f, TextAnchor::MiddleLeft);
        // The region's table key is built from its raw name; the readable English form is passed
        // along as the fallback text.
        MenuWidgets::Label(c, "Region", {Anchor::TopLeft, {22, 94}, {kCardWidth - 44, 28}},
                           "region." + level.region, RegionEnglish(level.region), kSmall,
                           TextAnchor::MiddleLeft, kMuted);
        MenuWidgets::Label(c, "Briefing", {Anchor::TopLeft, {22, 132}, {kCardWidth - 44, 200}},
                           level.briefingKey, level.briefing, kBody, TextAnchor::UpperLeft);
        Button& briefing = MenuWidgets::TextButton(c, "btnBriefing" + n,
                                                   {Anchor::BottomLeft, {22, -22}, {200, 68}},
                                                   "level.briefing", "BRIEFING", kButton, 24.0f);
        briefing.onClickInt = [&map](int level) { map.OpenBriefing(level); };
        briefing.clickArg = i;
        Button& start =
            MenuWidgets::TextButton(c, "btnStart" + n, {Anchor::BottomRight, {-22, -22}, {200, 68}},
                                    "level.start", "START", kGo, 28.0f);
        start.onClickInt = [&map](int level) { map.levelBtnClick(level); };
        start.clickArg = i;
        // All cards start hidden, which leaves the hint visible until one is shown.
        card.gameObject().SetActive(false);
        map.levelallButton.push_back(&card.gameObject());
    }
    // The chosen level's goals, over whichever card is shown.
    RectTransform& goals = UiFactory::CreateRect(panel, "Objectives",
                                                 {Anchor::TopRight, {-32, 432}, {kCardWidth, 100}});
    Objectives(goals.transform(), map.killText, map.PlantBombText, 0);
    // A dash stands in both places until a mission's numbers are put there.
    map.killText->text = map.PlantBombText->text = "-";

    map.weaponMenu = p.weaponPannel;
    map.loadingScreen = p.loadingScreen;
    // The map links to the briefing panel and the briefing links back through levelMenu, so both
    // panel objects must exist before either is built.
    map.briefingPanel = p.missionObjective;
}

// Builds one page for all missions: the title, text and goal numbers are left blank, and the data
// to fill them goes into the component's lists below.
void Briefing(MenuParts& p) {
    using namespace MenuStyle;
    Transform& panel = p.missionObjective->transform();
    MissionObjective& briefing = p.missionObjective->AddComponent<MissionObjective>();
    Image& box = MenuWidgets::Box(panel, "Box", {Anchor::Center, {0, 0}, {980, 600}}, kBox);
    Transform& b = box.transform();
    MenuWidgets::Label(b, "Caption", {Anchor::TopLeft, {36, 26}, {600, 30}}, "briefing.title",
                       "MISSION BRIEFING", kBody, TextAnchor::MiddleLeft, kAccent);
    briefing.titleText =
        &MenuWidgets::Value(b, "titleText", {Anchor::TopLeft, {36, 60}, {900, 56}}, kTitle);
    briefing.briefingText = &MenuWidgets::Value(
        b, "briefingText", {Anchor::TopLeft, {36, 132}, {908, 200}}, 26.0f, TextAnchor::UpperLeft);
    // The two goal boxes are 440 wide and inset 36 from either side of the 980 box, so they span
    // 36 to 476 and 504 to 944.
    Image& kills = MenuWidgets::Box(b, "KillBox", {Anchor::TopLeft, {36, 350}, {440, 110}},
                                    {0.12f, 0.14f, 0.17f, 1});
    MenuWidgets::Label(kills.transform(), "Caption", {Anchor::TopLeft, {20, 10}, {400, 34}},
                       "level.kills", "Enemies to eliminate", kSmall, TextAnchor::MiddleLeft,
                       kMuted);
    briefing.missionText = &MenuWidgets::Value(kills.transform(), "missionText",
                                               {Anchor::TopLeft, {20, 42}, {400, 58}}, 48.0f,
                                               TextAnchor::MiddleLeft, kAccent);
    Image& charges = MenuWidgets::Box(b, "PlantBombBox", {Anchor::TopRight, {-36, 350}, {440, 110}},
                                      {0.12f, 0.14f, 0.17f, 1});
    MenuWidgets::Label(charges.transform(), "Caption", {Anchor::TopLeft, {20, 10}, {400, 34}},
                       "level.charges", "Charges to detonate", kSmall, TextAnchor::MiddleLeft,
                       kMuted);
    briefing.PlantBombText = &MenuWidgets::Value(charges.transform(), "PlantBombText",
                                                 {Anchor::TopLeft, {20, 42}, {400, 58}}, 48.0f,
                                                 TextAnchor::MiddleLeft, kAccent);
    Button& back =
        MenuWidgets::TextButton(b, "btnBackLevels", {Anchor::BottomLeft, {36, -30}, {240, 72}},
                                "menu.back", "< Back", kButton, 26.0f);
    back.onClick = [&briefing] { briefing.BtnBack(); };
    Button& go = MenuWidgets::TextButton(b, "btnGO", {Anchor::BottomRight, {-36, -30}, {300, 72}},
                                         "briefing.go", "GO", kGo, 32.0f);
    go.onClick = [&briefing] { briefing.BtnGO(); };

    // Walks the same table in the same order as the map, so one index picks the same mission in
    // both. Each entry carries the text and its translation key, leaving the choice of language to
    // when the page is filled.
    for (const LevelData& level : p.levels.levels()) {
        briefing.objective.push_back({level.tagetkill, level.Numc4explosion});
        briefing.levelTexts.push_back(
            {level.name, level.nameKey, level.briefing, level.briefingKey});
    }
    briefing.levelMenu = p.levelSelection;
    briefing.loadingScreen = p.loadingScreen;
}
}  // namespace

// The two steps share only the panel pointers and the level table in parts, and neither uses the
// other's component, so their order doesn't matter. Each call adds components and widgets, so it
// should run once for a menu.
void LevelPanels::Build(MenuParts& parts) {
    LevelMap(parts);
    Briefing(parts);
}
