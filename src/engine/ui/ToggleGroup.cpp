/*
 * Searches the scene anew on each call; SetIsOn(false) does not itself notify the group, so the
 * loop ends.
 */
#include "engine/ui/ToggleGroup.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Toggle.h"

void ToggleGroup::NotifyOn(Toggle& on) {
    std::vector<Toggle*> toggles;
    scene().FindObjectsOfType<Toggle>(toggles, true);
    for (Toggle* t : toggles)
        if (t != &on && t->group == this && t->isOn()) t->SetIsOn(false);
}
