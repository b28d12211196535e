/*
 * Registers soldiers, corpses, dropped guns and the one-shot sound player as templates, and places
 * a level's soldiers, spawners and waves. Soldiers set by hand in a level are built directly,
 * while spawners and waves hold template names that NpcTemplateName works out from kind and side.
 * The registry and the object pool are singletons of the scene, found by object name and made on
 * first need. In SpawnLevelNpcs the spawners come before the wave manager, because the wave data
 * refers to them by index.
 */
#include "scenes/npc/NpcTemplates.h"

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/npc/NPCSpawner.h"
#include "game/combat/npc/NpcConsole.h"
#include "game/combat/npc/NpcKind.h"
#include "game/combat/npc/TempAudioTimer.h"
#include "game/combat/npc/VexObjectPool.h"
#include "game/combat/npc/WaveManager.h"
#include "game/combat/npc/WaypointGroup.h"
#include "game/mission/content/LevelData.h"
#include "game/state/GunLooks.h"
#include "scenes/npc/SoldierBuilder.h"

namespace {
constexpr int kTempAudioPlayers = 24;  // one-shot sounds that may overlap

GameObject& TempAudio(Scene& scene) {
    GameObject& go = scene.CreateGameObject("Temp Audio");
    AudioSource& source = go.AddComponent<AudioSource>();
    source.playOnAwake = false;
    go.AddComponent<TempAudioTimer>().aSource = &source;
    return go;
}

// Returns null for an empty list, which callers store as having no route. The points are world
// positions under an object of their own, not under the soldier, so the route does not move along
// with whoever walks it.
WaypointGroup* MakeRoute(Scene& scene, const std::string& name,
                         const std::vector<glm::vec3>& points) {
    if (points.empty()) return nullptr;
    GameObject& group = scene.CreateGameObject(name);
    WaypointGroup& route = group.AddComponent<WaypointGroup>();
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject& point =
            scene.CreateGameObject(fmt::format("Waypoint {}", i + 1), &group.transform());
        point.transform().SetPosition(points[i]);
        route.wayPoints.push_back(&point.transform());
    }
    return &route;
}

// An unknown kind is logged with its position and gives null, so callers must check the result.
// One bad entry then costs one soldier and not the level.
GameObject* Soldier(Scene& scene, std::string_view kindName, int faction, const glm::vec3& at,
                    float heading) {
    const NpcKind* kind = NpcKinds::Find(kindName);
    if (!kind) {
        Log::Error("level: '{}' is not a soldier kind; no soldier placed at ({}, {}, {})", kindName,
                   at.x, at.y, at.z);
        return nullptr;
    }
    EnsureNpcManager(scene);
    GameObject& go = SoldierBuilder::Build(scene, *kind, faction);
    go.transform().SetPositionAndRotation(at, Quat::Euler(0.0f, heading, 0.0f));
    return &go;
}
}  // namespace

// Gives the plain name when no side is asked for or the side is the kind's own. For a kind of side
// 2, sides 0 and 2 give "NPC/<kind>" and side 3 gives "NPC/<kind>/faction3". An unknown kind also
// gets a plain name, which has no template behind it.
std::string NpcTemplateName(std::string_view kind, int faction) {
    const NpcKind* k = NpcKinds::Find(kind);
    if (faction <= 0 || !k || k->faction == faction) return "NPC/" + std::string(kind);
    return fmt::format("NPC/{}/faction{}", kind, faction);
}

void RegisterNpcTemplates() {
    for (const NpcKind& kind : NpcKinds::All()) {
        const std::string name = kind.name;
        // The kind is looked up again on each build. The name comes from the same table, so the
        // lookup finds it.
        Templates::Register("NPC/" + name, [name](Scene& scene) -> GameObject& {
            return SoldierBuilder::Build(scene, *NpcKinds::Find(name));
        });
        if (kind.tag != "NPC") {
            for (int faction : {2, 3}) {
                // The kind's own side already has the plain name. Without this check
                // NpcTemplateName would return that name and it would be registered twice.
                if (faction == kind.faction) continue;
                Templates::Register(
                    NpcTemplateName(name, faction), [name, faction](Scene& scene) -> GameObject& {
                        return SoldierBuilder::Build(scene, *NpcKinds::Find(name), faction);
                    });
            }
        }
        // Kinds with a ragdoll get no corpse template, so code that wants one must look at the
        // ragdoll flag first.
        if (!kind.ragdoll)
            Templates::Register("NPC/" + name + "/corpse", [name](Scene& scene) -> GameObject& {
                return SoldierBuilder::BuildCorpse(scene, *NpcKinds::Find(name));
            });
    }
    // Relies on the kind table holding "paratrooper" and on its soldier having the four components
    // below, since neither is checked here.
    Templates::Register("NPC/paratrooper/falling", [](Scene& scene) -> GameObject& {
        GameObject& go = SoldierBuilder::Build(scene, *NpcKinds::Find("paratrooper"));
        // Switched on together when the parachute lands; until then nothing wakes them.
        go.GetComponent<NavMeshAgent>()->SetEnabled(false);
        go.GetComponent<AI>()->SetEnabled(false);
        go.GetComponent<CharacterDamage>()->SetEnabled(false);
        go.GetComponent<NPCAttack>()->SetEnabled(false);
        return go;
    });
    for (const std::string& gun : GunLooks::Names())
        Templates::Register("NPC/gun/" + gun, [gun](Scene& scene) -> GameObject& {
            return SoldierBuilder::BuildDroppedGun(scene, gun);
        });
    Templates::Register("NPC/TempAudio", TempAudio);
    // From the start, so scripts can ask before a mission; the NPC Manager registers again.
    NpcConsole::Register();
}

GameObject& EnsureNpcManager(Scene& scene) {
    // Done before the early return, so the pool is present even when the manager already existed.
    EnsureObjectPool(scene);
    if (GameObject* existing = scene.Find("NPC Manager")) return *existing;
    GameObject& manager = scene.CreateGameObject("NPC Manager");
    manager.AddComponent<NPCRegistry>();
    return manager;
}

// Finds the pool by object name and component, so renaming the object would lead to a second pool.
// Callers may add entries after slot 0, as AddExplosionPoolEntry does, but slot 0 belongs to the
// one-shot sounds.
VexObjectPool& EnsureObjectPool(Scene& scene) {
    if (GameObject* existing = scene.Find("Object Pool"))
        if (auto* pool = existing->GetComponent<VexObjectPool>()) return *pool;
    // A scene may ask for the pool before RegisterNpcTemplates has run, and the pool's first entry
    // needs this template.
    if (!Templates::Has("NPC/TempAudio")) Templates::Register("NPC/TempAudio", TempAudio);
    GameObject& go = scene.CreateGameObject("Object Pool");
    VexObjectPool& pool = go.AddComponent<VexObjectPool>();
    pool.objRegistry.resize(1);
    pool.objRegistry[0].obj = "NPC/TempAudio";
    pool.objRegistry[0].poolSize = kTempAudioPlayers;
    return pool;
}

GameObject* SpawnNpc(Scene& scene, const EnemyPlacement& enemy) {
    // The soldier is built and given its orders within one batch. EndBatch must be reached for an
    // unknown kind too, so there is no early return in between.
    scene.BeginBatch();
    GameObject* go = Soldier(scene, enemy.kind, enemy.faction, enemy.position, enemy.heading);
    if (go) {
        AI& ai = *go->GetComponent<AI>();
        ai.randomSpawnChance = enemy.randomSpawnChance;
        ai.huntPlayer = enemy.huntPlayer;
        ai.standWatch = enemy.standWatch;
        // Without a patrol the route settings keep the AI's defaults. A patrol with no waypoints
        // sets a null route but still passes on the other three values.
        if (enemy.patrol) {
            ai.waypointGroup = MakeRoute(scene, go->name() + " route", enemy.patrol->waypoints);
            ai.patrolOnce = enemy.patrol->patrolOnce;
            ai.walkOnPatrol = enemy.patrol->walkOnPatrol;
            ai.firstWaypoint = enemy.patrol->firstWaypoint;
        }
    }
    scene.EndBatch();
    return go;
}

GameObject* SpawnNpc(Scene& scene, const PartnerPlacement& partner) {
    scene.BeginBatch();
    GameObject* go = Soldier(scene, partner.kind, 0, partner.position, partner.heading);
    if (go) {
        AI& ai = *go->GetComponent<AI>();
        ai.followPlayer = partner.followPlayer;
        ai.followOnUse = partner.followOnUse;
    }
    scene.EndBatch();
    return go;
}

NPCSpawner* SpawnNpcSpawner(Scene& scene, const SpawnerData& data) {
    EnsureNpcManager(scene);
    GameObject& go = scene.CreateGameObject("NPC Spawner");
    go.transform().SetPositionAndRotation(data.position, Quat::Euler(0.0f, data.heading, 0.0f));
    NPCSpawner& spawner = go.AddComponent<NPCSpawner>();
    // Only the name is stored here, so a wrong kind goes unreported at this point and shows up
    // when the spawner first needs the template.
    spawner.NPCTemplate = NpcTemplateName(data.kind, data.faction);
    spawner.spawnDelay = data.spawnDelay;
    spawner.maxActiveNpcs = data.maxActiveNpcs;
    spawner.NpcsToSpawn = data.NpcsToSpawn;
    spawner.unlimitedSpawning = data.unlimitedSpawning;
    spawner.huntPlayer = data.huntPlayer;
    spawner.firstWaypoint = data.firstWaypoint;
    spawner.waypointGroup = MakeRoute(scene, "NPC Spawner route", data.route);
    return &spawner;
}

// Links the spawners named by index to the manager and translates the wave data into template
// names. The spawners list and spawnerData must be in the same order, as one index is used for
// both.
WaveManager* SpawnWaveManager(Scene& scene, const WaveManagerData& data,
                              const std::vector<NPCSpawner*>& spawners,
                              const std::vector<SpawnerData>& spawnerData) {
    GameObject& go = scene.CreateGameObject("Wave Manager");
    WaveManager& manager = go.AddComponent<WaveManager>();
    manager.warmupTime = data.warmupTime;
    manager.waveStartFx = AudioClip::Load("sounds/voice_wave_start.wav");
    manager.waveEndFx = AudioClip::Load("sounds/voice_wave_end.wav");
    std::vector<int> factions;  // per managed spawner: the side its soldiers fight for
    for (int index : data.NpcSpawners) {
        const bool known = index >= 0 && index < static_cast<int>(spawners.size());
        NPCSpawner* spawner = known ? spawners[static_cast<size_t>(index)] : nullptr;
        if (!spawner) {
            Log::Error("level: wave manager spawner {} does not exist; its waves spawn nothing",
                       index);
        } else {
            spawner->WaveManager = &manager;
            spawner->pauseSpawning = true;  // the first wave's countdown releases it
        }
        // Pushed even when null, together with a side of 0, so that position k keeps its meaning.
        // With three spawners and the indices {2, 9}, the lists become {third spawner, null} and
        // {its side, 0}, and the second type of a wave still belongs to the second entry.
        manager.NpcSpawners.push_back(spawner);
        factions.push_back(known && static_cast<size_t>(index) < spawnerData.size()
                               ? spawnerData[static_cast<size_t>(index)].faction
                               : 0);
    }
    for (const WaveData& wave : data.waves) {
        MultiDimensionalInt w;
        w.NpcCounts = wave.NpcCounts;
        w.NpcLoads = wave.NpcLoads;
        w.NpcDelay = wave.NpcDelay;
        // Type k is for the k-th managed spawner and takes that spawner's side. A type beyond the
        // end of the list gets 0, which means the kind's own side.
        for (size_t k = 0; k < wave.NpcTypes.size(); ++k)
            w.NpcTypes.push_back(
                NpcTemplateName(wave.NpcTypes[k], k < factions.size() ? factions[k] : 0));
        manager.waves.push_back(std::move(w));
    }
    return &manager;
}

void SpawnLevelNpcs(Scene& scene, const LevelData& level) {
    EnsureNpcManager(scene);
    for (const EnemyPlacement& enemy : level.enemies) SpawnNpc(scene, enemy);
    for (const PartnerPlacement& partner : level.partners) SpawnNpc(scene, partner);
    std::vector<NPCSpawner*> spawners;
    // One pointer is added per data entry, in order, so the indices in the wave data match
    // positions in this list.
    for (const SpawnerData& data : level.spawners) spawners.push_back(SpawnNpcSpawner(scene, data));
    if (level.waveManager) SpawnWaveManager(scene, *level.waveManager, spawners, level.spawners);
}
