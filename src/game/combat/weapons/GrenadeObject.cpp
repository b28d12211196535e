/*
 * Times the fuse from the moment of enabling and then sets off the ExplosiveObject on the same
 * object through its ordinary damage path.
 */
#include "game/combat/weapons/GrenadeObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/props/ExplosiveObject.h"

void GrenadeObject::OnEnable() {
    startTime = static_cast<float>(Time::time);
    if (!ExplosiveObjectComponent) ExplosiveObjectComponent = GetComponent<ExplosiveObject>();
}

void GrenadeObject::Update() {
    if (!ExplosiveObjectComponent || Time::time < startTime + fuseTimeAmt) return;
    // One more than the remaining hit points, so the hit empties it whatever damage it took
    // before.
    ExplosiveObjectComponent->ApplyDamage(ExplosiveObjectComponent->hitPoints + 1.0f);
}
