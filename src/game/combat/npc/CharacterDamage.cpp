/*
 * Takes hits on a soldier from the first wound to the body left behind. ApplyDamage lowers the hit
 * points, can turn the soldier on its attacker, and at zero does the kill bookkeeping once before
 * choosing a death. A soldier with several rigidbodies becomes its own corpse: RagDollDie shuts
 * the AI down and raises a flag, Update loosens the bones, and ApplyForce pushes them shortly
 * after. One with fewer is handled by Die, which can put a posed and pushed corpse template in its
 * place. The last hit's direction, origin and blast flag are kept in fields because these later
 * steps run without the original arguments.
 */
#include "game/combat/npc/CharacterDamage.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/npc/NPCSpawner.h"
#include "game/combat/npc/PlayAudioAtPos.h"
#include "game/combat/npc/PlayerSide.h"
#include "game/combat/npc/RemoveBody.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr float kBackstabFactor = 32.0f;    // a melee hit from behind removes this many times
constexpr float kRetaliateBelow = 0.65f;    // share of the hit points under which a hit provokes
constexpr float kLoosenImpulse = 10.0f;     // N·s on every bone, backwards, as a ragdoll loosens
constexpr float kGunDropForward = 0.45f;    // m the dropped gun is moved along the facing
constexpr float kCorpseCastRadius = 0.2f;   // m
constexpr float kCorpseCastRange = 750.0f;  // m
constexpr float kBlastDepth = 2.5f;         // m below the blast the push direction is taken from

float Now() {
    return static_cast<float>(Time::time);
}

// Tolerates null on either side and a collider paired with itself, so callers can loop over whole
// collider lists unchecked.
void IgnorePair(Collider* a, Collider* b) {
    if (a && b && a != b) Physics::IgnoreCollision(*a, *b);
}
}  // namespace

void CharacterDamage::OnEnable() {
    myTransform = &transform();
    RemoveBodyComponent = GetComponent<RemoveBody>();
    // Body removal stays off while the soldier lives; the death routes switch it on.
    if (RemoveBodyComponent && removeBody) RemoveBodyComponent->SetEnabled(false);
    if (!AIComponent) AIComponent = GetComponent<AI>();
    // The full amount is captured here, as the base for the retaliation share in ApplyDamage.
    initialHitPoints = hitPoints;
    bodies = gameObject().GetComponentsInChildren<Rigidbody>(true);
}

void CharacterDamage::ApplyDamage(float damage, const glm::vec3& attackDir,
                                  const glm::vec3& attackerPos, Transform* attacker, bool isPlayer,
                                  bool isExplosion, Rigidbody* hitBody, float bodyForce) {
    // A NaN would keep the soldier alive for ever; a negative amount would heal him.
    if (!std::isfinite(damage) || damage < 0.0f) {
        Log::Error("{}: damage of {} hit points refused: expected a finite amount of 0 or more",
                   gameObject().name(), damage);
        return;
    }
    if (hitPoints <= 0.0f) return;  // the dead ignore every further hit: one kill per death
    AI* ai = AIComponent;

    // The share is taken before this hit is subtracted. With 100 initial points, a hit that goes
    // from 70 to 50 does not provoke, because 70 is over 65, but the next one does. The damaged
    // flag then keeps the chosen target until AI::AttackLost clears it.
    if (ai && !ai->damaged && !ai->huntPlayer && initialHitPoints > 0.0f &&
        hitPoints / initialHitPoints < kRetaliateBelow && attacker && !isExplosion) {
        if (isPlayer) {
            if (!ai->ignoreFriendlyFire && ai->playerTransform) {
                ai->target = ai->playerTransform;
                ai->targetEyeHeight = ai->PlayerEyeHeight();
                ai->playerAttacked = true;
                ai->TargetAIComponent = nullptr;
                ai->damaged = true;
            }
        } else if (AI* other = attacker->gameObject().GetComponent<AI>();
                   other && other->factionNum != ai->factionNum) {
            ai->target = attacker;
            ai->TargetAIComponent = other;
            ai->targetEyeHeight = other->eyeHeight;
            ai->damaged = true;
        }
    }

    // Lethality is tested on the plain damage first, so a hit that already kills skips the
    // backstab multiplier and its slow motion.
    if (hitPoints - damage <= 0.0f) {
        hitPoints = 0.0f;
    } else if (ai && ai->playerIsBehind &&
               PlayerSide::IsMelee(PlayerSide::CurrentWeapon(ai->PlayerWeaponsComponent))) {
        // With 100 points left, 5 damage takes off 160 and leaves -60; the death check below
        // accepts anything at or under zero.
        hitPoints -= kBackstabFactor * damage;
        if (sloMoBackstab)
            PlayerSide::ActivateBulletTime(PlayerSide::FindVitals(ai->playerObj),
                                           sloMoBackstabTime);
    } else {
        hitPoints -= damage;
        if (isPlayer) GlobalConstant::isHited = true;
    }

    // The fraction is dropped, so 0.4 points left are reported as 0 while the soldier still lives.
    if (npcHealthBar) npcHealthBar(Mathf::TruncToInt(hitPoints));

    attackDir2 = attackDir;
    attackerPos2 = attackerPos;
    explosionCheck = isExplosion;
    // WatchStep reads this time to widen the detection range for a few seconds after a hit.
    if (ai) ai->attackedTime = Now();

    if (hitPoints > 0.0f) return;

    // The tag decides the tally: an object tagged NPC is counted as a lost partner, anything else
    // as a kill. The second partner death sets isPartnerDie.
    if (!CompareTag("NPC")) {
        ++GlobalConstant::totalKill;
    } else {
        ++GlobalConstant::deathCountPartner;
        if (GlobalConstant::deathCountPartner >= 2) GlobalConstant::isPartnerDie = true;
    }

    // Listeners run with the tallies already updated, but before the ragdoll or corpse is set up.
    for (const auto& listener : onDie)
        if (listener) listener();
    if (ai && ai->vocalFx) ai->vocalFx->Stop();

    if (Random::value() <= sloMoDeathChance && isPlayer && ai)
        PlayerSide::ActivateBulletTime(PlayerSide::FindVitals(ai->playerObj), sloMoDeathTime);

    // One body or none cannot form a jointed ragdoll, so that soldier takes the replacement route.
    if (bodies.size() > 1) {
        if (!ragdollActive) RagDollDie(hitBody, bodyForce);
    } else {
        Die();
    }
}

void CharacterDamage::PlayDieSound() {
    if (dieSound) PlayAudioAtPos::PlayClipAt(dieSound, transform().position(), 1, 1, 1, 1, 500);
}

// Both death routes call this before the AI is disabled or destroyed, while the reference passed
// to the registries is still good.
void CharacterDamage::Unregister() {
    AI* ai = AIComponent;
    if (!ai) return;
    if (ai->NPCRegistryComponent) ai->NPCRegistryComponent->UnregisterNPC(*ai);
    if (ai->spawned && ai->NPCSpawnerComponent) ai->NPCSpawnerComponent->UnregisterSpawnedNPC(*ai);
}

void CharacterDamage::RagDollDie(Rigidbody* hitBody, float bodyForce) {
    PlayDieSound();
    Unregister();
    AI* ai = AIComponent;
    if (ai && ai->AnimatorComponent) ai->AnimatorComponent->SetEnabled(false);
    // Only a request: the next Update sees it and makes the bones go limp.
    ragdollActive = true;
    if (NPCAttack* attack = ai ? ai->NPCAttackComponent : GetComponent<NPCAttack>()) {
        if (attack->muzzleFlash) attack->muzzleFlash->SetEnabled(false);
        attack->SetEnabled(false);
    }
    if (ai) {
        // Ends the guard, patrol and fight sequences, which would otherwise keep steering the
        // agent. ApplyForce is started on this component instead, so it outlives the AI's
        // shutdown.
        ai->StopAllCoroutines();
        if (ai->agent) ai->agent->SetEnabled(false);
        ai->SetEnabled(false);
    }
    StartCoroutine("ApplyForce", ApplyForce(hitBody, bodyForce));
    if (RemoveBodyComponent) {
        if (removeBody) {
            // The stay time is written before enabling, so the component has it when it starts.
            RemoveBodyComponent->bodyStayTime = bodyStayTime;
            RemoveBodyComponent->SetEnabled(true);
        } else {
            RemoveBodyComponent->SetEnabled(false);
        }
    }
}

Sequence CharacterDamage::ApplyForce(Rigidbody* body, float /*force: no effect*/) {
    co_await WaitForSeconds{0.02f};  // the frame step has loosened the bones by then
    if (explosionCheck) {
        // Measuring from below the blast adds lift. For a blast 3 m away at the same height, the
        // offset is 3 across and 2.5 up, so about 0.64 of the push points upwards.
        const glm::vec3 from = attackerPos2 - Vec3::up * kBlastDepth;
        const glm::vec3 dir = Vec3::Normalized(transform().position() - from);
        for (Rigidbody* b : bodies)
            if (b) b->AddForce(dir * Random::Range(2.5f, 4.5f), ForceMode::Impulse);
    } else if (body) {
        body->AddForce(attackDir2 * attackForce, ForceMode::Impulse);
    }
}

// ragdollActive is the wanted state, and ragdollState tells whether the bones follow the
// animation. Each branch runs once per change, since it ends by flipping ragdollState.
void CharacterDamage::Update() {
    if (bodies.size() <= 1) return;
    AI* ai = AIComponent;
    Animator* animator = ai ? ai->AnimatorComponent : nullptr;
    if (!ragdollActive && !ragdollState) {
        Ragdoll(bodies).FollowAnimation();
        if (animator) animator->SetEnabled(true);
        if (gunObj) gunObj->gameObject().SetActive(true);
        if (gunInst) {
            Destroy(*gunInst);
            gunInst = nullptr;
        }
        ragdollState = true;
    } else if (ragdollActive && ragdollState) {
        if (animator) animator->SetEnabled(false);
        if (ai && ai->playerObj && ai->playerObj->activeInHierarchy()) {
            // Lets the player walk through the fallen body instead of being blocked by its limbs.
            Collider* capsule = PlayerSide::Capsule(ai->FPSWalker, ai->playerObj);
            for (Collider* c : ai->colliders) IgnorePair(c, capsule);
        }
        Ragdoll(bodies).GoLimp();
        const glm::vec3 back = -transform().forward() * kLoosenImpulse;
        for (Rigidbody* b : bodies)
            if (b) b->AddForce(back, ForceMode::Impulse);
        if (gunObj) SpawnDroppedGun();
        ragdollState = false;
    }
}

void CharacterDamage::SpawnDroppedGun() {
    // The held gun is hidden even when there is no item to drop.
    gunObj->gameObject().SetActive(false);
    if (gunItem.empty()) return;
    gunInst = Templates::Instantiate(scene(), gunItem, gunObj->position(), gunObj->rotation());
    if (!gunInst) return;
    Transform& gun = gunInst->transform();
    // The copy appears inside the soldier's hands; without these ignored pairs, the overlap would
    // throw gun and limbs apart.
    if (AI* ai = AIComponent)
        for (Collider* dropped : gunInst->GetComponentsInChildren<Collider>(true))
            for (Collider* c : ai->colliders) IgnorePair(c, dropped);
    // Multiplying on the right turns the gun about its own axes, not the world's.
    gun.SetRotation(gun.rotation() * Quat::Euler(gunItemRotation));
    gun.SetPosition(gun.position() + transform().forward() * kGunDropForward);
    if (gunStayTime > 0.0f) scene().Destroy(*gunInst, gunStayTime);
}

void CharacterDamage::Die() {
    PlayDieSound();
    Unregister();
    AI* ai = AIComponent;
    if (ai) {
        if (ai->agent) ai->agent->Stop();
        ai->StopAllCoroutines();
    }
    // With no template the soldier's own object stays in the scene.
    if (deadReplacement.empty()) return;

    GameObject* corpse = Templates::Instantiate(scene(), deadReplacement, transform().position(),
                                                transform().rotation());
    if (corpse) {
        dead = &corpse->transform();
        // From here the field refers to the corpse's component, as the soldier's own goes when its
        // object is destroyed.
        RemoveBodyComponent = corpse->GetComponent<RemoveBody>();
        // The pose is copied before the push, so the impulse acts on limbs placed where the
        // soldier's were.
        CopyTransformsRecurse(transform(), corpse->transform());
        if (ai && ai->playerObj) {
            Collider* capsule = PlayerSide::Capsule(ai->FPSWalker, ai->playerObj);
            for (Collider* c : corpse->GetComponentsInChildren<Collider>(true))
                IgnorePair(c, capsule);
        }
        PushCorpse(*corpse);
        if (RemoveBodyComponent) {
            if (removeBody) {
                RemoveBodyComponent->bodyStayTime = bodyStayTime;
                RemoveBodyComponent->SetEnabled(true);
            } else {
                RemoveBodyComponent->SetEnabled(false);
            }
        }
    }

    Transform* parent = transform().parent();
    // Destroying the parent takes this object with it.
    Destroy(notParent && parent ? parent->gameObject() : gameObject());
}

void CharacterDamage::PushCorpse(GameObject& corpse) {
    // A blast or a damage zone gives no direction: cast only along a real one.
    if (Vec3::SqrMagnitude(attackDir2) > 0.0f && Vec3::IsFinite(attackDir2)) {
        RaycastHit hit;
        // The push goes to the first body the sphere meets along the shot. Failing that, the loop
        // below pushes every body for a blast, or only the one named Chest for other hits.
        if (Physics::SphereCast(attackerPos2, kCorpseCastRadius, attackDir2, hit, kCorpseCastRange,
                                raymask, QueryTriggerInteraction::Ignore) &&
            hit.rigidbody && attackDir2.x != 0.0f) {
            hit.rigidbody->AddForce(attackDir2 * 10.0f, ForceMode::Impulse);
            return;
        }
    }
    const glm::vec3 at = transform().position();
    for (Rigidbody* body : corpse.GetComponentsInChildren<Rigidbody>(true)) {
        if (explosionCheck) {
            const glm::vec3 dir = Vec3::Normalized(at - (attackerPos2 - Vec3::up * kBlastDepth));
            body->AddForce(dir * Random::Range(4.5f, 7.5f), ForceMode::Impulse);
        } else if (body->gameObject().name() == "Chest") {
            body->AddForce(Vec3::Normalized(at - attackerPos2) * 10.0f, ForceMode::Impulse);
        }
    }
}

// Poses are world space, so a parent must be set before its children or moving it would drag them
// off again. Children are matched by name; one without a match keeps its template pose relative to
// its parent, and its subtree is skipped.
void CharacterDamage::CopyTransformsRecurse(Transform& src, Transform& dst) {
    dst.SetPositionAndRotation(src.position(), src.rotation());
    for (Transform* child : dst.children())
        if (Transform* match = src.Find(child->gameObject().name()))
            CopyTransformsRecurse(*match, *child);
}
