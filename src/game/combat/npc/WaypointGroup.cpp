/*
 * Looks up a waypoint's place in the route by linear search; a point listed twice gives its first
 * index.
 */
#include "game/combat/npc/WaypointGroup.h"

#include <algorithm>

int WaypointGroup::IndexOf(const Transform* waypoint) const {
    auto it = std::find(wayPoints.begin(), wayPoints.end(), waypoint);
    return it == wayPoints.end() ? -1 : static_cast<int>(it - wayPoints.begin());
}

void WaypointGroup::Awake() {
    myTransform = &transform();
}
