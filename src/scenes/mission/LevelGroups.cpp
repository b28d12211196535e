/*
 * Turns the level catalog into scene objects: for each level a player start and one group holding
 * its soldiers, demolition points, props and set pieces. The managers, the object pool and the
 * templates are set up first, then each level is filled and its group switched off, to be switched
 * on when it is played. The lists in LevelGroups are filled side by side and matched by index:
 * starts with groups, and C4 markers with target places and walls. Partners are handed out only
 * for the level being played.
 */
#include "scenes/mission/LevelGroups.h"

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/npc/NPCSpawner.h"
#include "game/combat/npc/WaveManager.h"
#include "game/combat/player/DamageZone.h"
#include "game/combat/weapons/AmmoPickup.h"
#include "game/mission/AIPartnerWallSeenController.h"
#include "game/mission/CoinsHandlers.h"
#include "game/mission/RandomExplosion.h"
#include "game/mission/TargetPlace.h"
#include "game/mission/WaterLevelFail.h"
#include "game/mission/content/LevelCatalog.h"
#include "scenes/mission/EnvironmentModels.h"
#include "scenes/mission/LevelSetPieces.h"
#include "scenes/mission/MissionTemplates.h"
#include "scenes/npc/NpcTemplates.h"
#include "scenes/weapons/PropTemplates.h"

namespace {
constexpr int kPropLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;          // shots and sight pass through trigger volumes
constexpr float kWallPartMass = 40.0f;          // kilograms per wall block
const glm::vec3 kChestReach{0.8f, 0.6f, 0.8f};  // m the chest's trigger stands out round it

glm::quat Heading(float degrees) {
    return Quat::Euler(0, degrees, 0);
}

// The position is local to the parent and the size goes on this child, as the meshes are one unit
// across. The parent itself stays unscaled, so its colliders can take their sizes in metres. Flat
// keeps the first colour for a material name, so calls that share a name must pass the same
// colour.
GameObject& Visual(Scene& scene, GameObject& parent, std::shared_ptr<Mesh> mesh,
                   const glm::vec3& at, const glm::vec3& size, const glm::vec4& colour,
                   const std::string& material) {
    GameObject& go = scene.CreateGameObject("Model", &parent.transform());
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalScale(size);
    go.AddComponent<MeshRenderer>(std::move(mesh), EnvironmentModels::Flat(material, colour));
    return go;
}

// Soldiers are made where the level file puts them and then moved into the level's group, so
// they wake (and join the navmesh and the registry) only when their level is switched on.
void Adopt(GameObject* go, GameObject& group) {
    // The true keeps the world pose through the change of parent. A spawn that gave null is passed
    // over.
    if (go) go->transform().SetParent(&group.transform(), true);
}

void AddSoldiers(Scene& scene, GameObject& group, const LevelData& level,
                 std::vector<GameObject*>& partners) {
    for (const EnemyPlacement& enemy : level.enemies) Adopt(SpawnNpc(scene, enemy), group);
    for (const PartnerPlacement& partner : level.partners) {
        GameObject* go = SpawnNpc(scene, partner);
        Adopt(go, group);
        // Only partners that were really made are listed, so after a failed spawn the later ones
        // move up a place.
        if (go) partners.push_back(go);
    }
    std::vector<NPCSpawner*> spawners;
    for (const SpawnerData& data : level.spawners) {
        NPCSpawner* spawner = SpawnNpcSpawner(scene, data);
        if (spawner) Adopt(&spawner->gameObject(), group);
        // A null spawner is stored as well: SpawnWaveManager gets this list together with
        // level.spawners, and the two must agree index by index.
        spawners.push_back(spawner);
    }
    // Comes after the loop because the wave manager needs the finished list of spawners.
    if (level.waveManager) {
        if (WaveManager* waves =
                SpawnWaveManager(scene, *level.waveManager, spawners, level.spawners))
            Adopt(&waves->gameObject(), group);
    }
}

void AddDemolition(Scene& scene, GameObject& group, const LevelData& level, LevelGroups& out) {
    for (const DemolitionPoint& point : level.demolition) {
        // The count runs on across levels, since out is shared by them all: if the first level has
        // two points, the next level's first point gets id 2. Each pass adds exactly one marker,
        // one target and one wall, so the id is the index into all three lists; skipping one of
        // them would put every later point out of step.
        const size_t id = out.c4Markers.size();
        GameObject& marker =
            scene.CreateGameObject(fmt::format("C4Point_{}", id), &group.transform());
        marker.transform().SetPosition(point.position);
        // A plate lying on the ground, from y 0 to 0.06, with a pole 2.4 high standing on it.
        Visual(scene, marker, EnvironmentModels::UnitBox(), {0, 0.03f, 0}, {1.4f, 0.06f, 1.4f},
               {0.88f, 0.69f, 0.16f, 1}, "c4.marker");
        Visual(scene, marker, EnvironmentModels::UnitCylinder(), {0, 1.2f, 0}, {0.08f, 2.4f, 0.08f},
               {0.88f, 0.69f, 0.16f, 1}, "c4.marker");
        out.c4Markers.push_back(&marker);

        // The volume the player plants from stands on the point, beside the marker: hiding the
        // marker at the blast leaves the volume to tell the player there is nothing more to do.
        GameObject& volume =
            scene.CreateGameObject(fmt::format("TargetPlace_{}", id), &group.transform());
        volume.SetLayer(kIgnoreRaycastLayer);
        volume.transform().SetPosition(point.position);
        // Raised by half its height so the volume stands on the point: a height of 2 spans y 0 to
        // 2.
        volume.AddComponent<BoxCollider>(point.size, glm::vec3(0, point.size.y * 0.5f, 0))
            .SetIsTrigger(true);
        TargetPlace& place = volume.AddComponent<TargetPlace>();
        place.id = static_cast<int>(id);
        out.targets.push_back(&place);

        // Each block is a body held still until its charge goes off.
        GameObject& wall = scene.CreateGameObject(fmt::format("Wall_{}", id), &group.transform());
        int part = 0;
        for (const WallPart& block : point.wall) {
            GameObject& go =
                scene.CreateGameObject(fmt::format("Block_{}", part++), &wall.transform());
            go.SetTag("scene");
            go.SetLayer(kPropLayer);
            // Block positions are world positions, set after parenting; the wall object is only a
            // holder and is never placed itself.
            go.transform().SetPosition(block.position);
            go.transform().SetRotation(Quat::Euler(block.rotation));
            // The scale sizes the unit mesh and the default collider together, so no size is
            // passed to either.
            go.transform().SetLocalScale(block.size);
            go.AddComponent<MeshRenderer>(
                EnvironmentModels::UnitBox(),
                EnvironmentModels::Flat("wall." + block.material, {0.64f, 0.33f, 0.23f, 1}));
            go.AddComponent<BoxCollider>();
            Rigidbody& body = go.AddComponent<Rigidbody>();
            body.SetMass(kWallPartMass);
            // While kinematic the block ignores gravity and pushes; the mass above counts once it
            // is let go.
            body.SetIsKinematic(true);
            // Cut out of the navmesh while it stands: soldiers go round, not through.
            go.AddComponent<NavMeshObstacle>().carve = true;
        }
        out.walls.push_back(&wall);
    }
}

// A prop of the level's own kinds, made here from its data: the fallback look of an explosive
// whose template is missing, the coin chest, water, the hurting and the partner zones, and the
// shelling points.
void BuildPlainProp(Scene& scene, GameObject& go, const PropData& prop) {
    // Solid props treat their position as the middle of the base, so their model and collider are
    // lifted by half the height. Water and the two zones are centred on it instead: water 2 high
    // placed at y 0 has its surface at y 1.
    switch (prop.type) {
        case PropType::ExplosiveBarrel:
            Visual(scene, go, EnvironmentModels::Model("oil_drum"), {0, prop.size.y * 0.5f, 0},
                   prop.size, {0.7f, 0.2f, 0.16f, 1}, "prop.barrel");
            // The radius comes from the width alone; a different depth changes the look but not
            // the collider.
            go.AddComponent<CapsuleCollider>(prop.size.x * 0.5f, prop.size.y,
                                             glm::vec3(0, prop.size.y * 0.5f, 0));
            break;
        case PropType::Vehicle:
            Visual(scene, go, EnvironmentModels::Model(prop.model.empty() ? "truck" : prop.model),
                   {0, prop.size.y * 0.5f, 0}, prop.size, {0.3f, 0.35f, 0.2f, 1}, "prop.vehicle");
            go.AddComponent<BoxCollider>(prop.size, glm::vec3(0, prop.size.y * 0.5f, 0));
            break;
        case PropType::CoinChest: {
            Visual(scene, go, EnvironmentModels::Model("crate"), {0, prop.size.y * 0.5f, 0},
                   prop.size, {0.85f, 0.66f, 0.2f, 1}, "prop.chest");
            go.AddComponent<BoxCollider>(prop.size, glm::vec3(0, prop.size.y * 0.5f, 0));
            // Walking up to the chest is enough to take it.
            GameObject& reach = scene.CreateGameObject("ChestTrigger", &go.transform());
            // The reach is added to the whole size, so half of it shows on each side: a chest 1 m
            // wide gets a trigger 1.8 m wide, 0.4 m out either way. The trigger needs to be wider
            // than the solid box, which would otherwise keep the player from touching it.
            reach
                .AddComponent<BoxCollider>(prop.size + kChestReach,
                                           glm::vec3(0, prop.size.y * 0.5f, 0))
                .SetIsTrigger(true);
            // The handler sits on the trigger child, so it is pointed at the whole chest.
            reach.AddComponent<CoinsHandlers>().Chest = &go;
            break;
        }
        case PropType::AmmoBox: {
            Visual(scene, go, EnvironmentModels::Model("crate"), {0, prop.size.y * 0.5f, 0},
                   prop.size, {0.32f, 0.36f, 0.2f, 1}, "prop.ammo");
            go.AddComponent<BoxCollider>(prop.size, glm::vec3(0, prop.size.y * 0.5f, 0));
            AmmoPickup& rounds = go.AddComponent<AmmoPickup>();
            rounds.magazines = prop.magazines;
            rounds.pickupSound = AudioClip::Load("sounds/reload.wav");
            break;
        }
        case PropType::Mine:
            // The look has a fixed size, whatever the data gives, and there is no collider.
            Visual(scene, go, EnvironmentModels::UnitCylinder(), {0, 0.04f, 0}, {0.3f, 0.08f, 0.3f},
                   {0.25f, 0.27f, 0.22f, 1}, "prop.mine");
            break;
        case PropType::Water:
            go.SetTag("Water");
            Visual(scene, go, EnvironmentModels::UnitBox(), {0, 0, 0}, prop.size,
                   {0.23f, 0.49f, 0.65f, 1}, "prop.water");
            go.AddComponent<BoxCollider>(prop.size).SetIsTrigger(true);
            go.AddComponent<WaterLevelFail>();
            break;
        case PropType::DamageZone: {
            go.AddComponent<BoxCollider>(prop.size).SetIsTrigger(true);
            DamageZone& zone = go.AddComponent<DamageZone>();
            // The data gives damage per second while the zone deals it in steps, so the rate is
            // multiplied by the step: 10 per second with a delay of 0.5 makes 5 a step. The delay
            // is the component's own default, and changing it later without this line would change
            // the rate.
            zone.damage = prop.damagePerSecond * zone.delay;
            break;
        }
        case PropType::PartnerFollowZone:
            go.AddComponent<BoxCollider>(prop.size).SetIsTrigger(true);
            go.AddComponent<AIPartnerWallSeenController>();
            break;
        case PropType::RandomExplosion: {
            RandomExplosion& shelling = go.AddComponent<RandomExplosion>();
            int point = 0;
            for (const glm::vec3& at : prop.minPo) {
                GameObject& spot =
                    scene.CreateGameObject(fmt::format("minPo_{}", point++), &go.transform());
                // These are world positions, not offsets from the prop.
                spot.transform().SetPosition(at);
                shelling.minPo.push_back(&spot.transform());
            }
            break;
        }
        default:  // built above
            break;
    }
}

void AddProps(Scene& scene, GameObject& group, const LevelData& level) {
    int n = 0;
    // Every path through the loop adds one object, so made[i] belongs to level.props[i];
    // ArmTriggers is given both and relies on the match.
    std::vector<GameObject*> made;  // in the order of level.props
    for (const PropData& prop : level.props) {
        // Set pieces get the first try at each prop, and null means that the prop is not one of
        // theirs. The number in the name goes up once per prop on whichever path builds it.
        if (GameObject* piece = LevelSetPieces::BuildProp(scene, group, prop)) {
            piece->SetName(fmt::format("Prop_{:02}_{}", n++, ToString(prop.type)));
            made.push_back(piece);
            continue;
        }
        // Barrels, explosive vehicles and mines are the weapons side's explosives: they take
        // shots, blow up with falloff damage and set each other off.
        if (prop.type == PropType::ExplosiveBarrel || prop.type == PropType::Vehicle ||
            prop.type == PropType::Mine) {
            // On null the prop falls through and gets its plain look below.
            if (GameObject* blast = SpawnExplosiveProp(scene, prop, &group.transform())) {
                blast->SetName(fmt::format("Prop_{:02}_{}", n++, ToString(prop.type)));
                made.push_back(blast);
                continue;
            }
        }
        GameObject& go = scene.CreateGameObject(
            fmt::format("Prop_{:02}_{}", n++, ToString(prop.type)), &group.transform());
        // The prop is placed before it is filled, because shelling points are children set in
        // world space: moving the parent afterwards would carry them off their marks.
        go.transform().SetPosition(prop.position);
        go.transform().SetRotation(Quat::Euler(prop.rotation));
        made.push_back(&go);
        BuildPlainProp(scene, go, prop);
    }
    // Waits until the loop is done, so a trigger can refer to a prop that comes later in the list.
    LevelSetPieces::ArmTriggers(level, made);
}
}  // namespace

LevelGroups LevelGroups::Build(Scene& scene, const LevelCatalog& catalog, int playing) {
    LevelGroups out;
    // These come before the loop because the soldiers, explosives and set pieces made in it build
    // on them.
    EnsureNpcManager(scene);
    EnsureObjectPool(scene);
    RegisterMissionTemplates();
    AddExplosionPoolEntry(scene);
    // The starts hang under a root of their own, outside the level groups, so switching a group
    // off does not touch them.
    GameObject& starts = scene.CreateGameObject("PlayerStarts");
    for (const LevelData& level : catalog.levels()) {
        GameObject& start = scene.CreateGameObject(fmt::format("PlayerStart_{:02}", level.index),
                                                   &starts.transform());
        start.transform().SetPosition(level.playerPosition);
        start.transform().SetRotation(Heading(level.Y_RotaionPlayer));
        out.playerStarts.push_back(&start.transform());

        GameObject& group = scene.CreateGameObject(fmt::format("Level_{:02}", level.index));
        std::vector<GameObject*> partners;
        AddSoldiers(scene, group, level, partners);
        // The comparison is with the level's own index from the data, not its place in the
        // catalog. With one partner only partner1 is set, and with none neither is.
        if (level.index == playing) {
            if (!partners.empty()) out.partner1 = partners[0];
            if (partners.size() > 1) out.partner2 = partners[1];
        }
        AddDemolition(scene, group, level, out);
        AddProps(scene, group, level);
        // Follows AddSoldiers, which fills the partners list used here.
        LevelSetPieces::BuildMoveChains(scene, group, level, partners);
        LevelSetPieces::BuildWalkers(scene, group, level);
        if (level.helicopter) BuildHelicopterPass(scene, group, *level.helicopter);
        // Done last, when everything is under the group, so the whole level goes off in one step
        // and nothing added later is left out.
        group.SetActive(false);
        out.groups.push_back(&group);
    }
    return out;
}
