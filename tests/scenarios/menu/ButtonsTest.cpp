// Every button of every menu panel can be pressed where it is drawn: nothing covers it, so a
// tap, a click and the console's `press` all reach it. The panel on top is checked each time.
#include <functional>

#include "MenuFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {
// The widgets of one panel that a player may press (a progress bar locked by its canvas group
// is only shown).
void Collect(Transform& t, std::vector<Selectable*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (const CanvasGroup* g = t.gameObject().GetComponent<CanvasGroup>(); g && !g->interactable)
        return;
    for (Selectable* s : t.gameObject().GetComponents<Selectable>())
        if (s->isActiveAndEnabled() && s->interactable()) out.push_back(s);
    for (Transform* child : t.children()) Collect(*child, out);
}

TEST_F(MenuFixture, every_shown_button_takes_a_press_at_its_centre) {
    prefs().SetInt("UnlockLevel", 99);
    Open();
    const std::vector<std::pair<std::string, std::vector<std::string>>> routes = {
        {"firstMenu", {}},
        {"weaponPannel", {"btnPlay"}},
        {"weaponPannel", {"btnGun4"}},
        {"errorPannel", {"btnBuy"}},
        {"levelSelection", {"btnCancelError", "btnGun0", "btnSelect"}},
        {"levelSelection", {"btnLevel11"}},
        {"missionObjective", {"btnBriefing11"}},
        {"settingPannel", {"btnBackLevels", "btnBackStore", "btnClose", "btnSetting"}},
        {"watchVideoPannel", {"btnBackMenu", "btnFreeCoins"}},
        {"quitPannel", {"btnCancel", "btnQuit"}},
    };
    int checked = 0;
    for (const auto& [panel, presses] : routes) {
        for (const std::string& name : presses) Press(name);
        ASSERT_EQ(Panel(), panel);
        std::vector<Selectable*> widgets;
        Collect(Find(panel)->transform(), widgets);
        for (Selectable* w : widgets) {
            const glm::vec2 at = w->GetComponent<RectTransform>()->screenCenter();
            const EventSystem::Hit hit = EventSystem::Get().Raycast(at);
            EXPECT_EQ(hit.handlerComponent, w) << panel << ": " << w->name() << " is covered by "
                                               << (hit.object ? hit.object->name() : "nothing");
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}
}  // namespace
