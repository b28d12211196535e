/*
 * Plays an explosion and deals its damage once per activation. OnEnable starts the effects, calls
 * Blast at once and sets a timer that deactivates the object, so activating it again repeats the
 * whole run.
 */
#include "game/mission/ShellExplosion.h"

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/player/FPSPlayer.h"

void ShellExplosion::OnEnable() {
    if (burst) burst->Play();
    if (sound) sound->Play();
    Blast();
    Invoke("Done", lifetime, [this] { gameObject().SetActive(false); });
}

void ShellExplosion::Blast() {
    PhysicsWorld* world = PhysicsWorld::Of(scene());
    if (!world) return;
    const glm::vec3 centre = transform().position();
    // A soldier is many parts and the player two colliders: each victim is hurt once.
    std::set<Component*> hurt;
    for (Collider* c : Physics::OverlapSphere(*world, centre, radius, kVictimLayers,
                                              QueryTriggerInteraction::Ignore)) {
        const glm::vec3 nearest = c->ClosestPoint(centre);
        // Damage falls off linearly with the distance to the collider's nearest point: at 1.5 m of
        // a 6 m radius the share is 0.75, so 80 hit points become 60.
        const float share = 1.0f - std::min(1.0f, Vec3::Distance(nearest, centre) / radius);
        if (share <= 0.0f) continue;
        if (auto* player = c->gameObject().GetComponentInParent<FPSPlayer>()) {
            // insert reports true only for a victim not yet in the set, so the first collider met
            // sets the damage and later ones are ignored.
            if (hurt.insert(player).second) player->ApplyDamage(damage * share);
        } else if (auto* npc = c->gameObject().GetComponentInParent<CharacterDamage>()) {
            if (!npc->isActiveAndEnabled() || npc->isDead() || !hurt.insert(npc).second) continue;
            npc->ApplyDamage(damage * share, Vec3::Normalized(nearest - centre), centre, nullptr,
                             false, true);
        }
    }
}
