#pragma once
// A paratrooper coming down under its canopy. Until the rig's trigger touches level geometry
// tagged "scene" (ground, floors, roofs) the soldier's agent, behaviour, hit points and gun stay
// off and the rig keeps falling through whatever else it meets. On landing the rig's body,
// landing box and canopy go, the four components come on, the soldier stands alone in the
// scene as an ordinary enemy and the rig is removed. A soldier killed on the way down is left
// where he fell and stays off.
#include "engine/core/Component.h"

class AI;
class CharacterDamage;
class NavMeshAgent;
class NPCAttack;

class ParachuteController : public Component {
  public:
    GameObject* parachute = nullptr;  // the canopy
    Collider* collider = nullptr;     // the landing box (a trigger on this object)
    Transform* Enemy = nullptr;       // the soldier's root, a child of this rig while falling
    NavMeshAgent* agent = nullptr;
    AI* ai = nullptr;
    CharacterDamage* characterDamage = nullptr;
    NPCAttack* npcAttack = nullptr;

    void OnTriggerEnter(Collider& other) override;

    bool landed() const { return landed_; }

  private:
    bool landed_ = false;  // removals wait for the end of the frame; land once
};
