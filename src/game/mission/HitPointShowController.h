#pragma once
// The hit marker of the mission HUD. NPC damage raises the run-state flag `isHited` when the
// player's shot wounds a soldier without killing him; each frame that finds the flag set clears
// it and pops up one marker, a copy of a template drawn at random from hitPointPrefeb, created
// under genPos and then moved under parent. However many hits landed in the frame, one marker.
//
// The markers carry this component too (with no templates of their own, so they never consume
// the flag): their animation calls DestroyObj when it is over.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GameObject;
class Transform;

class HitPointShowController : public Component {
  public:
    std::vector<std::string> hitPointPrefeb;  // marker template names
    Transform* genPos = nullptr;              // where a marker is created
    Transform* parent = nullptr;              // what it is moved under
    GameObject* tempObj = nullptr;            // the last marker created

    // Removes the object that carries this component (for the marker's animation to call).
    void DestroyObj();

    void Update() override;
};
