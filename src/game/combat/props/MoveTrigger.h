#pragma once
// One link in a chain of trigger volumes that lead a friendly soldier ahead of the player. When
// the player stands in an armed link and the soldier is not already on his way, the soldier is
// sent to movePosition (and may say a line), the next link is armed, and on arrival he turns
// to face the player and this link switches itself off. Only the starting link is armed at
// first.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AI;
class Transform;

class MoveTrigger : public Component {
  public:
    AI* npcToMove = nullptr;            // the soldier this chain leads
    Transform* movePosition = nullptr;  // where he goes when the player enters
    bool runToGoal = false;             // run rather than walk
    bool moved = false;                 // this link has sent him
    bool rotated = false;               // he has arrived and turned to the player
    MoveTrigger* nextMoveTrigger = nullptr;
    bool isStartingTrigger = false;
    std::vector<AudioClipPtr> followSnds;  // lines he may say as he sets off
    float followVol = 0.7f;

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void Update() override;

  private:
    void Fire();
};
