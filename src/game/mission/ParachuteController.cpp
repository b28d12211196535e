#include "game/mission/ParachuteController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCAttack.h"

void ParachuteController::OnTriggerEnter(Collider& other) {
    Log::Debug("isCollison");
    if (landed_ || !other.gameObject().CompareTag("scene")) return;
    landed_ = true;
    // The soldier may have been killed on the way down (a blast reaches him even with his hit
    // points off): his body is left where it fell, or is already gone with his corpse; only a
    // living soldier is switched on.
    const auto& children = transform().children();
    const bool aboard = Enemy &&
                        std::find(children.begin(), children.end(), Enemy) != children.end() &&
                        !Enemy->gameObject().destroyed();
    const bool alive = aboard && characterDamage && !characterDamage->isDead();
    Scene& s = scene();
    if (auto* body = GetComponent<Rigidbody>()) s.Destroy(*body);
    if (collider) s.Destroy(*collider);
    if (parachute) s.Destroy(*parachute);
    if (alive) {
        if (agent) agent->SetEnabled(true);
        if (ai) ai->SetEnabled(true);
        characterDamage->SetEnabled(true);
        if (npcAttack) npcAttack->SetEnabled(true);
    }
    if (aboard) Enemy->SetParent(nullptr, true);
    s.Destroy(gameObject());
}
