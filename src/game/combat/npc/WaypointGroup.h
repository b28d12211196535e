#pragma once
// A patrol route: the waypoints an NPC walks back and forth (A, B, C, B, A ...), in order.
#include <vector>

#include "engine/core/Component.h"

class WaypointGroup : public Component {
  public:
    bool drawWaypoints = true;          // editor aid: draw the route (nothing here draws it)
    std::vector<Transform*> wayPoints;  // the route's points, walked in this order
    Transform* myTransform = nullptr;

    // The index of a waypoint in the route, or -1.
    int IndexOf(const Transform* waypoint) const;

    void Awake() override;
};
