#include "game/mission/ParachuteController.h"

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
    Scene& s = scene();
    if (auto* body = GetComponent<Rigidbody>()) s.Destroy(*body);
    if (collider) s.Destroy(*collider);
    if (parachute) s.Destroy(*parachute);
    if (agent) agent->SetEnabled(true);
    if (ai) ai->SetEnabled(true);
    if (characterDamage) characterDamage->SetEnabled(true);
    if (npcAttack) npcAttack->SetEnabled(true);
    if (Enemy) Enemy->SetParent(nullptr, true);
    s.Destroy(gameObject());
}
