/*
 * Fills in the door reference on enable and looks up its tween; with no children and no door set,
 * nothing is looked up.
 */
#include "game/mission/DoorOpen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Tween.h"

void DoorOpen::OnEnable() {
    if (!door && !transform().children().empty())
        door = &transform().children().front()->gameObject();
    if (door) tween = door->GetComponent<Tween>();
}
