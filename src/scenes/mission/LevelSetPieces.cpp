/*
 * Builds a level's interactive scenery from unit meshes, flat materials, colliders and gameplay
 * components, and hangs it under the level's group. BuildProp creates and places the root object,
 * then a helper chosen by prop type fills it in. ArmTriggers has to run after that, because it
 * links props to one another by their index in the level's list. BuildMoveChains and BuildWalkers
 * read lists of their own and do not need the props, but the move chains look up the partners' AI,
 * so the partners must exist first.
 */
#include "scenes/mission/LevelSetPieces.h"

#include <fmt/format.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/npc/AI.h"
#include "game/combat/props/AppleFall.h"
#include "game/combat/props/BreakableObject.h"
#include "game/combat/props/MoveTrigger.h"
#include "game/mission/DoorOpen.h"
#include "game/mission/EdgeClimbTriggerActivate.h"
#include "game/mission/WalkHandle.h"
#include "game/mission/WavingAnimationScript.h"
#include "game/mission/content/LevelData.h"
#include "scenes/mission/EnvironmentModels.h"

namespace {
constexpr int kPropLayer = 0;

// Sets up a positional sound but does not start it: the clip waits on the object for a gameplay
// component to play. Volume falls off linearly between 3 and 120 units.
AudioSource& Sound3D(GameObject& go, const std::string& clip) {
    AudioSource& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.spatialBlend = 1.0f;
    s.minDistance = 3.0f;
    s.maxDistance = 120.0f;
    s.rolloffMode = AudioRolloffMode::Linear;
    s.clip = AudioClip::Load("sounds/" + clip + ".wav");
    return s;
}

// Adds a visible part as a child of `parent`, with `at` in the parent's space. The size goes into
// the child's scale, so colliders placed on the unscaled parent take real sizes. It adds no
// collider; callers that want one add it themselves.
GameObject& Model(Scene& scene, GameObject& parent, std::shared_ptr<Mesh> mesh, glm::vec3 at,
                  glm::vec3 size, glm::vec4 colour, const std::string& material) {
    GameObject& go = scene.CreateGameObject("Model", &parent.transform());
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalScale(size);
    go.AddComponent<MeshRenderer>(std::move(mesh), EnvironmentModels::Flat(material, colour));
    return go;
}

// What varies between breakables; hit points and size come from the prop data instead.
struct BreakableLook {
    const char* tag;
    const char* sound;
    glm::vec4 colour;
    int pieces;       // particles in the burst
    float pieceSize;  // m
    bool round;       // a cylinder rather than a box
};

// Chooses by the prop's model name. A name that matches none of the three gets the wooden crate
// look, so a new model still builds without an entry here.
BreakableLook LookOf(const std::string& model) {
    if (model == "bottle")
        return {"Glass", "break_bottle", {0.2f, 0.5f, 0.25f, 0.85f}, 18, 0.04f, true};
    if (model == "glass")
        return {"Glass", "break_glass", {0.75f, 0.88f, 0.95f, 0.45f}, 40, 0.06f, false};
    if (model == "barrel")
        return {"Metal", "break_wood", {0.35f, 0.38f, 0.42f, 1}, 16, 0.15f, true};
    return {"Wood", "break_wood", {0.62f, 0.45f, 0.26f, 1}, 24, 0.14f, false};
}

// The splinters, shards or staves a breakable bursts into: heavy, short-lived, flying up and
// out from its middle.
ParticleSystem& Pieces(Scene& scene, GameObject& owner, const BreakableLook& look, float height) {
    GameObject& go = scene.CreateGameObject("Pieces", &owner.transform());
    // Half the prop's height, so the burst starts in the middle of the prop rather than at its
    // base.
    go.transform().SetLocalPosition({0, height * 0.5f, 0});
    go.transform().SetLocalRotation(Quat::Euler(-90, 0, 0));  // +Z up: the burst flies up
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.emissionRate = static_cast<float>(look.pieces);
    ps.startSpeed = 3.5f;
    ps.startSpeedRandomness = 0.6f;
    ps.startSize = look.pieceSize;
    ps.startLifetime = 1.2f;
    // Alpha is forced to 1: a pane drawn at 0.45 still bursts into solid shards that can be seen.
    ps.startColor = glm::vec4(glm::vec3(look.colour), 1.0f);
    ps.shapeAngle = 70.0f;
    ps.shapeRadius = 0.2f;
    ps.gravityModifier = 1.0f;
    ps.endSize = 0.8f;
    // World space keeps flying pieces on their own paths, whatever happens to the owner's
    // transform afterwards.
    ps.simulationSpace = ParticleSpace::World;
    // Room for two bursts' worth: a bottle with 18 pieces may have 36 alive.
    ps.maxParticles = look.pieces * 2;
    return ps;
}

// The prop's origin is at its base, so the mesh and the collider are both raised by half the
// height. A crate 1 m high has its centre at 0.5 and stands on the prop's position.
GameObject& Breakable(Scene& scene, GameObject& go, const PropData& prop) {
    const BreakableLook look = LookOf(prop.model);
    go.SetTag(look.tag);
    go.SetLayer(kPropLayer);
    const glm::vec3 centre{0, prop.size.y * 0.5f, 0};
    Model(scene, go, look.round ? EnvironmentModels::UnitCylinder() : EnvironmentModels::UnitBox(),
          centre, prop.size, look.colour, "breakable." + prop.model);
    // The collider goes on the root, next to BreakableObject and the tag, and it is a box even for
    // the round looks.
    go.AddComponent<BoxCollider>(prop.size, centre);
    Sound3D(go, look.sound);
    BreakableObject& b = go.AddComponent<BreakableObject>();
    b.hitPoints = prop.hitPoints;
    b.breakParticles = &Pieces(scene, go, look, prop.size.y);
    return go;
}

// Unlike a breakable, a fruit is centred on its position: neither the sphere nor its collider is
// offset.
GameObject& FallingProp(Scene& scene, GameObject& go, const PropData& prop) {
    go.SetLayer(kPropLayer);
    go.SetTag("Flesh");  // soft: no bullet holes, a dull sound
    Model(scene, go, EnvironmentModels::UnitSphere(), {0, 0, 0}, prop.size,
          {0.78f, 0.16f, 0.12f, 1}, "prop.fruit");
    // The radius comes from the width alone: a size of 0.1 in x gives 0.05. Keep the three sizes
    // equal, or the collider will not match the visible shape.
    go.AddComponent<SphereCollider>(prop.size.x * 0.5f);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.SetMass(0.2f);
    // With gravity off the body hangs where the level places it instead of dropping as soon as the
    // group is switched on.
    body.SetUseGravity(false);
    Sound3D(go, "fruit_fall");
    go.AddComponent<AppleFall>();
    return go;
}

// The origin is the middle of the threshold and prop.size is the leaf, so the frame stands outside
// that size. A leaf 1 m wide has post centres at 0.56 either side, which puts their inner faces
// exactly at its edges.
GameObject& Door(Scene& scene, GameObject& go, const PropData& prop) {
    const glm::vec3 s = prop.size;
    const glm::vec4 frame{0.36f, 0.27f, 0.18f, 1}, leaf{0.5f, 0.36f, 0.22f, 1};
    const float post = 0.12f;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& p = Model(scene, go, EnvironmentModels::UnitBox(),
                              {side * (s.x * 0.5f + post * 0.5f), s.y * 0.5f, 0},
                              {post, s.y, s.z + 0.04f}, frame, "door.frame");
        p.AddComponent<BoxCollider>();
    }
    // The lintel spans the leaf and both posts: for a 1 m leaf that is 1.24 m. It has no collider,
    // unlike the posts.
    Model(scene, go, EnvironmentModels::UnitBox(), {0, s.y + post * 0.5f, 0},
          {s.x + 2 * post, post, s.z + 0.04f}, frame, "door.frame");
    // The leaf turns about its hinge on the left post.
    GameObject& hinge = scene.CreateGameObject("Door", &go.transform());
    hinge.transform().SetLocalPosition({-s.x * 0.5f, 0, 0});
    // Opening turns the hinge, not the panel. The panel sits half a width along from the hinge, so
    // at 0 degrees it fills the frame and at -90 it stands square to it.
    hinge.transform().SetLocalRotation(Quat::Euler(0, prop.open ? -90.0f : 0.0f, 0));
    GameObject& panel = Model(scene, hinge, EnvironmentModels::UnitBox(),
                              {s.x * 0.5f, s.y * 0.5f, 0}, s, leaf, "door.leaf");
    panel.SetTag("Wood");
    panel.AddComponent<BoxCollider>();
    // DoorOpen gets the hinge object, so turning it swings the leaf about its edge. Handing over
    // the panel would spin the leaf about its own middle.
    go.AddComponent<DoorOpen>().door = &hinge;
    return go;
}
// A wooden pole with its cloth flying from the top toward the prop's heading (+Z). Each flag has
// a material of its own, so no two wave in step. Flags are decor with no collider: the navmesh
// knows nothing of them, so a pole must not snag the player or a soldier walking past it.
GameObject& Flag(Scene& scene, GameObject& go, const PropData& prop) {
    constexpr float kPoleWidth = 0.1f;  // m
    // The three size fields have their own meaning for a flag: x is the cloth's length, y the
    // pole's height and z the cloth's height.
    const float length = prop.size.x, pole = prop.size.y, height = prop.size.z;
    go.SetLayer(kPropLayer);
    Model(scene, go, EnvironmentModels::UnitCylinder(), {0, pole * 0.5f, 0},
          {kPoleWidth, pole, kPoleWidth}, {0.42f, 0.32f, 0.2f, 1}, "flag.pole");
    auto cloth = std::make_shared<Material>("flag." + prop.material, prop.colour);
    // Phases start from where it stands; 25 cm of flutter at the free end, wandering quickly.
    cloth->SetVector("_WaveAndDistance", {prop.position.x, prop.position.z, 0.25f, 12.0f});
    GameObject& c = scene.CreateGameObject("Cloth", &go.transform());
    c.SetLayer(kPropLayer);
    // The top edge of the cloth sits 5 cm below the pole's tip. A 3 m pole with a cloth 0.8 m high
    // gives a centre at 2.55, so the cloth reaches from 2.15 to 2.95.
    c.transform().SetLocalPosition({0, pole - 0.05f - height * 0.5f, 0});
    // The cloth's length (mesh y) along the heading, its width (mesh x) upright.
    c.transform().SetLocalRotation(
        glm::quat_cast(glm::mat3(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0))));
    // Scale applies along the mesh's own axes, before the turn above, so height goes to x and
    // length to y.
    c.transform().SetLocalScale({height, length, 1});
    c.AddComponent<MeshRenderer>(EnvironmentModels::FlagCloth(), cloth);
    c.AddComponent<WavingAnimationScript>();
    return go;
}
}  // namespace

namespace LevelSetPieces {
// The type check comes before BeginBatch, so the early return cannot leave a batch open.
GameObject* BuildProp(Scene& scene, GameObject& group, const PropData& prop) {
    // Keep this list in step with the switch below. A type let through here without a case of its
    // own would fall to the default and be built as a climb trigger.
    if (prop.type != PropType::Breakable && prop.type != PropType::FallingProp &&
        prop.type != PropType::Door && prop.type != PropType::EdgeClimbTrigger &&
        prop.type != PropType::Flag)
        return nullptr;
    // Built whole before anything wakes (the pieces must not start playing on creation).
    scene.BeginBatch();
    GameObject& go = scene.CreateGameObject(std::string(ToString(prop.type)), &group.transform());
    // Position and rotation are set in world space, after parenting, so level data need not allow
    // for the group's own transform.
    go.transform().SetPosition(prop.position);
    go.transform().SetRotation(Quat::Euler(prop.rotation));
    switch (prop.type) {
        case PropType::Breakable:
            Breakable(scene, go, prop);
            break;
        case PropType::FallingProp:
            FallingProp(scene, go, prop);
            break;
        case PropType::Door:
            Door(scene, go, prop);
            break;
        case PropType::Flag:
            Flag(scene, go, prop);
            break;
        // Given the check at the top, the one type that arrives here is EdgeClimbTrigger.
        default:
            go.AddComponent<BoxCollider>(prop.size).SetIsTrigger(true);
            go.AddComponent<EdgeClimbTriggerActivate>();
            break;
    }
    scene.EndBatch();
    return &go;
}

// Links climb triggers into a sequence. If zone A arms B and B arms C, then B and C are switched
// off here and A stays live, so they can only be passed in that order.
void ArmTriggers(const LevelData& level, const std::vector<GameObject*>& made) {
    for (size_t i = 0; i < level.props.size() && i < made.size(); ++i) {
        const PropData& prop = level.props[i];
        // A null entry is a prop type that BuildProp left alone; a negative `arms` means the
        // trigger arms nothing.
        if (prop.type != PropType::EdgeClimbTrigger || !made[i] || prop.arms < 0) continue;
        const auto target = static_cast<size_t>(prop.arms);
        GameObject* zone = target < made.size() ? made[target] : nullptr;
        BoxCollider* box = zone ? zone->GetComponent<BoxCollider>() : nullptr;
        // An index past the end, an unbuilt target or one without a box leaves this trigger
        // unlinked, and nothing is disabled.
        if (!box) continue;
        box->SetEnabled(false);  // until the player passes this trigger
        made[i]->GetComponent<EdgeClimbTriggerActivate>()->triggerToActivate = box;
    }
}

// Each link becomes a trigger box plus a separate goal object. Both hang under the group rather
// than under each other, so neither moves with the other.
void BuildMoveChains(Scene& scene, GameObject& group, const LevelData& level,
                     const std::vector<GameObject*>& partners) {
    int c = 0;
    for (const MoveChain& chain : level.moveChains) {
        // A negative index turns into a huge unsigned one and fails the bounds check. The chain is
        // then still built, with a null npcToMove.
        const auto who = static_cast<size_t>(chain.partner);
        AI* npc =
            who < partners.size() && partners[who] ? partners[who]->GetComponent<AI>() : nullptr;
        MoveTrigger* previous = nullptr;
        int l = 0;
        for (const MoveLink& link : chain.links) {
            GameObject& go =
                scene.CreateGameObject(fmt::format("MoveTrigger_{}_{}", c, l), &group.transform());
            go.transform().SetPosition(link.position);
            go.AddComponent<BoxCollider>(link.size).SetIsTrigger(true);
            GameObject& goal = scene.CreateGameObject("movePosition", &group.transform());
            goal.transform().SetPosition(link.movePosition);
            MoveTrigger& trigger = go.AddComponent<MoveTrigger>();
            trigger.npcToMove = npc;
            trigger.movePosition = &goal.transform();
            trigger.runToGoal = link.runToGoal;
            trigger.isStartingTrigger = l == 0;
            trigger.followSnds = {AudioClip::Load("sounds/voice_follow_1.wav"),
                                  AudioClip::Load("sounds/voice_follow_2.wav")};
            // Links point forward, so a trigger gets its successor one pass later, once that
            // successor exists. The last link's next trigger stays unset.
            if (previous) previous->nextMoveTrigger = &trigger;
            previous = &trigger;
            ++l;
        }
        ++c;
    }
}

// Walkers are assembled from boxes and cylinders with the origin on the ground, then given their
// waypoints in data order.
void BuildWalkers(Scene& scene, GameObject& group, const LevelData& level) {
    int n = 0;
    for (const WalkerData& data : level.walkers) {
        // Without waypoints there is no place to stand: back() below needs at least one. A skipped
        // walker does not use up a number in the object names.
        if (data.waypoints.empty()) continue;
        GameObject& go =
            scene.CreateGameObject(fmt::format("Walker_{}_{}", n, data.model), &group.transform());
        go.SetLayer(kPropLayer);
        // Starting on the last waypoint makes the stretch to the first one part of the loop from
        // the beginning.
        go.transform().SetPosition(data.waypoints.back());
        const bool cart = data.model == "cart";
        const glm::vec3 body = cart ? glm::vec3(1.6f, 1.0f, 2.6f)
                                    : (data.model == "cow" ? glm::vec3(0.8f, 1.0f, 1.9f)
                                                           : glm::vec3(0.45f, 0.55f, 0.9f));
        const glm::vec4 colour = cart ? glm::vec4(0.5f, 0.36f, 0.2f, 1)
                                      : (data.model == "cow" ? glm::vec4(0.85f, 0.82f, 0.78f, 1)
                                                             : glm::vec4(0.9f, 0.88f, 0.8f, 1));
        // Height of the body's underside. For a cart it equals the wheel radius, half of 0.9; for
        // a cow it is 0.6, which puts the back at 1.6.
        const float legs = cart ? 0.45f : body.y * 0.6f;
        Model(scene, go, EnvironmentModels::UnitBox(), {0, legs + body.y * 0.5f, 0}, body, colour,
              "walker." + data.model);
        if (cart) {
            // The cylinder's axis is turned from upright to sideways to make a wheel. At 0.85 with
            // a thickness of 0.1, its inner face touches the cart's side at 0.8.
            for (float side : {-1.0f, 1.0f})
                Model(scene, go, EnvironmentModels::UnitCylinder(), {side * 0.85f, 0.45f, 0},
                      {0.9f, 0.1f, 0.9f}, {0.25f, 0.18f, 0.1f, 1}, "walker.wheel")
                    .transform()
                    .SetLocalRotation(Quat::Euler(0, 0, 90));
        } else {
            Model(scene, go, EnvironmentModels::UnitBox(),
                  {0, legs + body.y * 0.9f, body.z * 0.55f}, body * 0.45f, colour,
                  "walker." + data.model);  // the head
            for (float x : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    Model(scene, go, EnvironmentModels::UnitBox(),
                          {x * body.x * 0.35f, legs * 0.5f, z * body.z * 0.38f}, {0.1f, legs, 0.1f},
                          colour * 0.8f, "walker.leg");
        }
        // The collider covers the body box alone; head, legs and wheels are visual.
        go.AddComponent<BoxCollider>(body, glm::vec3(0, legs + body.y * 0.5f, 0));
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        // Kinematic, so script moves it and collisions or forces do not push it off its path.
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
        WalkHandle& walk = go.AddComponent<WalkHandle>();
        walk.patrolWalkSpeed = data.speed;
        walk.delayAtPatrolPointMin = data.pauseMin;
        walk.delayAtPatrolPointMax = data.pauseMax;
        int w = 0;
        for (const glm::vec3& at : data.waypoints) {
            // Waypoints belong to the group, not to the walker; as its children they would travel
            // along and never be reached.
            GameObject& point =
                scene.CreateGameObject(fmt::format("WalkPoint_{}_{}", n, w++), &group.transform());
            point.transform().SetPosition(at);
            walk.patrolPoints.push_back(&point.transform());
        }
        ++n;
    }
}
}  // namespace LevelSetPieces
