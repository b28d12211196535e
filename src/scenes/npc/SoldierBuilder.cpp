/*
 * Assembles soldiers, their corpses and their dropped guns from one bone table and the numbers and
 * clip paths of an NpcKind. Build puts the agent, sound, damage, attack and AI on the root, hangs
 * the skeleton below it, and then joins the two: the AI gets the model, every bone's
 * LocationDamage gets the AI, and the gun and its flash go to the damage and the attack.
 * BuildCorpse runs the same skeleton code with loose bodies and none of the fighting parts. Mesh,
 * collider and damage multiplier are chosen by bone name, so the name is the key that holds the
 * table and the helpers together.
 */
#include "scenes/npc/SoldierBuilder.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/NpcKind.h"
#include "game/combat/npc/RemoveBody.h"
#include "game/combat/npc/SoldierAnimation.h"
#include "game/combat/npc/SoldierRig.h"
#include "game/combat/weapons/AmmoPickup.h"
#include "game/state/GunLooks.h"
#include "scenes/npc/SoldierModels.h"

namespace {
enum class Part { Torso, Head, Limb };

// A bone: where it sits on its parent, its collider, mass and joint limits. Sizes in metres
// at scale 1, kilograms.
struct BoneSpec {
    // Compared by MeshOf, AddCollider, PartMultiplier and the rig set-up. A new name without its
    // own case gets a leg's mesh and collider and the limb multiplier.
    const char* name;
    const char* parent;  // null: the model itself
    glm::vec3 at;
    Part part;
    float mass;
    // Used in full for the first swing limit and halved for the second. Hips has no joint, so its
    // 0 is not read.
    float swing;  // degrees either way
};

// Order matters twice: a parent must stand before its children, because BuildSkeleton looks it up
// among the bones already made, and Hips must stay first, because the rig's rest position is read
// from entry 0. Offsets add up along the chain: the head joint sits 0.95 + 0.12 + 0.55 = 1.62 m
// above the root at scale 1.
constexpr BoneSpec kBones[] = {
    {"Hips", nullptr, {0.0f, 0.95f, 0.0f}, Part::Torso, 12.0f, 0.0f},
    {"Chest", "Hips", {0.0f, 0.12f, 0.0f}, Part::Torso, 18.0f, 30.0f},
    {"Head", "Chest", {0.0f, 0.55f, 0.0f}, Part::Head, 5.0f, 35.0f},
    {"ArmL", "Chest", {-0.27f, 0.47f, 0.0f}, Part::Limb, 4.0f, 80.0f},
    {"ArmR", "Chest", {0.27f, 0.47f, 0.0f}, Part::Limb, 4.0f, 80.0f},
    {"LegL", "Hips", {-0.1f, -0.08f, 0.0f}, Part::Limb, 9.0f, 60.0f},
    {"LegR", "Hips", {0.1f, -0.08f, 0.0f}, Part::Limb, 9.0f, 60.0f},
};

// Left and right limbs share one mesh, so arm and leg meshes have to look right on both sides.
// Names not matched above the last line end up with the leg.
std::shared_ptr<Mesh> MeshOf(const SoldierMeshes& m, const std::string& bone) {
    if (bone == "Hips") return m.hips;
    if (bone == "Chest") return m.chest;
    if (bone == "Head") return m.head;
    if (bone == "ArmL" || bone == "ArmR") return m.arm;
    return m.leg;
}

void AddCollider(GameObject& bone) {
    const std::string& n = bone.name();
    if (n == "Hips") {
        bone.AddComponent<BoxCollider>(glm::vec3(0.36f, 0.24f, 0.24f));
    } else if (n == "Chest") {
        // 0.55 tall around a centre at 0.27, so it reaches from about the chest joint up to 0.545,
        // just under the head joint at 0.55.
        bone.AddComponent<BoxCollider>(glm::vec3(0.42f, 0.55f, 0.27f), glm::vec3(0, 0.27f, 0));
    } else if (n == "Head") {
        bone.AddComponent<SphereCollider>(0.14f, glm::vec3(0, 0.14f, 0.01f));
    } else if (n == "ArmL" || n == "ArmR") {
        bone.AddComponent<CapsuleCollider>(0.06f, 0.68f, glm::vec3(0, -0.32f, 0));
    } else {
        bone.AddComponent<CapsuleCollider>(0.08f, 0.92f, glm::vec3(0, -0.45f, 0));
    }
}

// An empty path means the kind has no such sound: the result is null and nothing is loaded.
AudioClipPtr Clip(const std::string& path) {
    return path.empty() ? nullptr : AudioClip::Load(path);
}
// Keeps the order of the paths; an empty list gives an empty vector.
std::vector<AudioClipPtr> Clips(const std::vector<std::string>& paths) {
    std::vector<AudioClipPtr> out;
    for (const std::string& p : paths) out.push_back(AudioClip::Load(p));
    return out;
}

// The model and its bones under `root`; `bodies`: a body per bone, kinematic unless `loose`.
struct Skeleton {
    // Plain pointers to objects the scene created; a Skeleton only lives while a soldier is being
    // put together.
    GameObject* model = nullptr;
    std::vector<GameObject*> bones;
    // Searches the bones made so far and gives null for a name not among them. The callers here
    // dereference the result at once, so they may only ask for names that are already in the list.
    GameObject* find(const char* name) const {
        for (GameObject* b : bones)
            if (b->name() == name) return b;
        return nullptr;
    }
};

// Walks kBones once, making each bone under its parent with mesh, collider and, if asked, body and
// joint, then fills the SoldierRig from the finished list. With `bodies` false the bones still
// carry colliders, but no Rigidbody or joint, and `loose` has no effect.
Skeleton BuildSkeleton(Scene& scene, GameObject& root, const NpcKind& kind, bool bodies,
                       bool loose) {
    const SoldierMeshes& meshes = SoldierModels::For(kind);
    Skeleton s;
    s.model = &scene.CreateGameObject("Model", &root.transform());
    s.model->SetLayer(SoldierBuilder::kBodyLayer);
    // The scale sits on the model, not on the root, so it reaches bones, meshes and gun through
    // the hierarchy. Values set on root components, such as the agent's height and the AI's eye
    // height, have to be multiplied by hand.
    s.model->transform().SetLocalScale(glm::vec3(kind.look.scale));
    for (const BoneSpec& spec : kBones) {
        GameObject* parent = spec.parent ? s.find(spec.parent) : s.model;
        GameObject& bone = scene.CreateGameObject(spec.name, &parent->transform());
        bone.SetLayer(SoldierBuilder::kBodyLayer);
        bone.SetTag("Flesh");
        bone.transform().SetLocalPosition(spec.at);
        bone.AddComponent<MeshRenderer>(MeshOf(meshes, spec.name), SoldierModels::BodyMaterial());
        AddCollider(bone);
        if (bodies) {
            Rigidbody& body = bone.AddComponent<Rigidbody>();
            body.SetMass(spec.mass);
            body.SetAngularDrag(0.5f);
            // Kinematic bodies are not moved by forces or joints, so a living soldier keeps its
            // animated pose; a corpse starts with them free and falls.
            body.SetIsKinematic(!loose);
            // Hips has no parent bone and so no joint: it is the free end from which the rest
            // hangs. For the others the parent's body is already there, since the parent went
            // through this loop first.
            if (spec.parent) {
                CharacterJoint& joint = bone.AddComponent<CharacterJoint>();
                joint.SetConnectedBody(parent->GetComponent<Rigidbody>());
                joint.SetAxis(glm::vec3(0.0f, 1.0f, 0.0f));
                joint.SetSwingAxis(glm::vec3(1.0f, 0.0f, 0.0f));
                // An arm with swing 80 may swing 80 degrees about the first axis and 40 about the
                // second, and twist from -20 to 20 about its own length.
                joint.SetSwing1Limit({spec.swing});
                joint.SetSwing2Limit({spec.swing * 0.5f});
                joint.SetLowTwistLimit({-20.0f});
                joint.SetHighTwistLimit({20.0f});
            }
        }
        s.bones.push_back(&bone);
    }
    SoldierRig& rig = s.model->AddComponent<SoldierRig>();
    rig.hips = &s.find("Hips")->transform();
    rig.chest = &s.find("Chest")->transform();
    rig.head = &s.find("Head")->transform();
    rig.armL = &s.find("ArmL")->transform();
    rig.armR = &s.find("ArmR")->transform();
    rig.legL = &s.find("LegL")->transform();
    rig.legR = &s.find("LegR")->transform();
    // Taken from the table, so it is the unscaled offset inside the model whatever the model's
    // scale.
    rig.hipsRest = kBones[0].at;
    return s;
}

// The hips count as chest, and both arms and legs as limbs.
float PartMultiplier(const NpcKind& kind, const std::string& bone) {
    if (bone == "Head") return kind.headMultiplier;
    if (bone == "Hips" || bone == "Chest") return kind.chestMultiplier;
    return kind.limbMultiplier;
}

// The soldier's health, death and dropped gun, from its kind.
CharacterDamage& AddDamage(GameObject& root, const NpcKind& kind) {
    CharacterDamage& damage = root.AddComponent<CharacterDamage>();
    damage.hitPoints = kind.hitPoints;
    damage.dieSound = Clip(kind.sounds.die);
    damage.removeBody = kind.removeBody;
    damage.bodyStayTime = kind.bodyStayTime;
    damage.gunStayTime = kind.gunStayTime;
    damage.sloMoDeathChance = kind.sloMoDeathChance;
    // A kind that names no item of its own drops the template of the gun it is seen holding,
    // "NPC/gun/" plus its look's gun.
    damage.gunItem = kind.gunItem.empty() ? "NPC/gun/" + kind.look.gun : kind.gunItem;
    // Only kinds without a ragdoll are swapped for another object at death. The string must match
    // the registered corpse template: a non-ragdoll officer needs "NPC/officer/corpse".
    if (!kind.ragdoll) damage.deadReplacement = "NPC/" + kind.name + "/corpse";
    return damage;
}

// The soldier's shots, from its kind.
NPCAttack& AddAttack(GameObject& root, const NpcKind& kind) {
    // The muzzle flash is not set here: it does not exist until AddGun has made the gun.
    NPCAttack& attack = root.AddComponent<NPCAttack>();
    attack.damage = kind.damage;
    attack.inaccuracy = kind.inaccuracy;
    attack.fireRate = kind.fireRate;
    attack.burstShots = kind.burstShots;
    attack.randomShots = kind.randomShots;
    attack.force = kind.force;
    attack.firesnd = Clip(kind.fireSound);
    return attack;
}

// The soldier's senses, movement, faction and voice, from its kind.
AI& AddAI(GameObject& root, const NpcKind& kind, int faction) {
    const float scale = kind.look.scale;
    AI& ai = root.AddComponent<AI>();
    // A faction above 0 wins, so 2 makes the soldier fight for side 2; 0 or less leaves the kind's
    // own side.
    ai.factionNum = faction > 0 ? faction : kind.faction;
    ai.runSpeed = kind.runSpeed;
    ai.walkSpeed = kind.walkSpeed;
    ai.shootRange = kind.shootRange;
    ai.attackRange = kind.attackRange;
    ai.listenRange = kind.listenRange;
    ai.shootAngle = kind.shootAngle;
    ai.delayShootTime = kind.delayShootTime;
    ai.shotDuration = kind.shotDuration;
    // Scaled here because the AI sits on the unscaled root: an eye height of 1.6 at scale 1.1
    // becomes 1.76 m.
    ai.eyeHeight = kind.eyeHeight * scale;
    ai.sneakRangeMod = kind.sneakRangeMod;
    ai.tauntChance = kind.tauntChance;
    ai.tauntDelay = kind.tauntDelay;
    ai.walkStepTime = kind.walkStepTime;
    ai.runStepTime = kind.runStepTime;
    ai.pickNextDestDist = kind.pickNextDestDist;
    ai.followPlayer = kind.followPlayer;
    ai.followOnUse = kind.followOnUse;
    ai.ignoreFriendlyFire = kind.ignoreFriendlyFire;
    ai.alertSnds = Clips(kind.sounds.alert);
    ai.tauntSnds = Clips(kind.sounds.taunt);
    ai.footSteps = Clips(kind.sounds.footsteps);
    ai.stayFx1 = Clip(kind.sounds.stay1);
    ai.stayFx2 = Clip(kind.sounds.stay2);
    ai.followFx1 = Clip(kind.sounds.follow1);
    ai.followFx2 = Clip(kind.sounds.follow2);
    ai.moveToFx1 = Clip(kind.sounds.moveTo1);
    ai.moveToFx2 = Clip(kind.sounds.moveTo2);
    ai.jokeFx = Clip(kind.sounds.joke1);
    ai.jokeFx2 = Clip(kind.sounds.joke2);
    return ai;
}

// The gun in the right hand, with its muzzle flash (shown by the attack while it fires).
void AddGun(Scene& scene, const Skeleton& s, const NpcKind& kind, CharacterDamage& damage,
            NPCAttack& attack) {
    const SoldierMeshes& meshes = SoldierModels::For(kind);
    GameObject& gun = scene.CreateGameObject("Gun", &s.find("ArmR")->transform());
    // The arm mesh has its hand centred at y = -0.62, so this puts the grip in the palm. Move one
    // and the other must follow.
    gun.transform().SetLocalPosition({0.0f, -0.62f, 0.02f});
    // Turns the barrel from +Z to the arm's -Y, so the gun points wherever the arm points.
    gun.transform().SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    gun.AddComponent<MeshRenderer>(meshes.gun, SoldierModels::BodyMaterial()).castShadows = true;
    damage.gunObj = &gun.transform();
    GameObject& flash = scene.CreateGameObject("MuzzleFlash", &gun.transform());
    flash.transform().SetLocalPosition(meshes.gunMuzzle);
    MeshRenderer& flashRenderer =
        flash.AddComponent<MeshRenderer>(meshes.flash, SoldierModels::FlashMaterial());
    flashRenderer.castShadows = false;
    // Only the renderer is switched off, not the object; the attack holds a pointer to this same
    // renderer.
    flashRenderer.SetEnabled(false);
    attack.muzzleFlash = &flashRenderer;
}
}  // namespace

// Component order counts: agent, damage and attack are on the root before the AI is added, and the
// AI exists before the bones that must point to it.
GameObject& SoldierBuilder::Build(Scene& scene, const NpcKind& kind, int faction) {
    GameObject& root = scene.CreateGameObject(kind.name);
    root.SetTag(kind.tag);
    root.SetLayer(kBodyLayer);
    const float scale = kind.look.scale;

    // Made before the AI so that it is on the navmesh when the AI wakes next to it.
    NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
    agent.radius = 0.35f;
    // Follows the model's size, 2.035 m at scale 1.1, while the radius stays 0.35 m for every
    // kind.
    agent.height = 1.85f * scale;
    agent.angularSpeed = 360.0f;
    agent.speed = kind.runSpeed;

    AudioSource& gunSound = root.AddComponent<AudioSource>();
    gunSound.playOnAwake = false;
    gunSound.spatialBlend = 1.0f;
    gunSound.minDistance = 2.0f;
    gunSound.maxDistance = 120.0f;

    CharacterDamage& damage = AddDamage(root, kind);
    NPCAttack& attack = AddAttack(root, kind);
    // Off until the death switches it on (when the body is to go).
    root.AddComponent<RemoveBody>().SetEnabled(false);

    AI& ai = AddAI(root, kind, faction);
    // Bodies are made only for ragdoll kinds, and kinematic, because the soldier starts alive.
    Skeleton s = BuildSkeleton(scene, root, kind, kind.ragdoll, false);
    s.model->AddComponent<Animator>(SoldierAnimation::Controller());
    ai.objectWithAnims = &s.model->transform();
    // Loaded once before the loop and given to the head alone; null if the kind has no such sound.
    const AudioClipPtr headShot = Clip(kind.sounds.headShot);
    for (GameObject* bone : s.bones) {
        LocationDamage& part = bone->AddComponent<LocationDamage>();
        // Each body part points to the one AI on the root and differs from the others only in its
        // multiplier.
        part.AIComponent = &ai;
        part.damageMultiplier = PartMultiplier(kind, bone->name());
        if (bone->name() == "Head") part.headShot = headShot;
    }

    // Comes last because it needs the right arm bone as well as the damage and the attack it fills
    // in.
    AddGun(scene, s, kind, damage, attack);
    return root;
}

// Bodies are always made and always loose here, whatever the kind's ragdoll flag says. There is no
// Animator, so nothing but physics poses the bones, and no gun, AI or LocationDamage is added.
GameObject& SoldierBuilder::BuildCorpse(Scene& scene, const NpcKind& kind) {
    GameObject& root = scene.CreateGameObject(kind.name + " corpse");
    root.SetLayer(kBodyLayer);
    // Switched on by the death when the body is to go.
    root.AddComponent<RemoveBody>().SetEnabled(false);
    BuildSkeleton(scene, root, kind, true, true);
    return root;
}

GameObject& SoldierBuilder::BuildDroppedGun(Scene& scene, const std::string& gun) {
    std::shared_ptr<Mesh> mesh = SoldierModels::Gun(gun);
    const float length = GunLooks::Find(gun).length;
    GameObject& root = scene.CreateGameObject("Dropped " + gun);
    root.SetTag("Usable");
    root.AddComponent<MeshRenderer>(mesh, SoldierModels::BodyMaterial());
    // The box runs from 0.3 m behind the grip to the full length in front. For a length of 0.7 it
    // is 1.0 long and centred at 0.2, so it spans -0.3 to 0.7 along the barrel.
    root.AddComponent<BoxCollider>(glm::vec3(0.08f, 0.16f, length + 0.3f),
                                   glm::vec3(0.0f, 0.0f, length * 0.5f - 0.15f));
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetMass(3.0f);
    body.SetAngularDrag(0.3f);
    // The rounds a player takes from it: two magazines of whatever gun he holds.
    AmmoPickup& rounds = root.AddComponent<AmmoPickup>();
    rounds.magazines = 2;
    rounds.pickupSound = Clip("sounds/reload.wav");
    return root;
}
