#pragma once
// The soldier templates and how a mission puts soldiers into its scene.
//
// Templates (Templates::Instantiate):
//   "NPC/<kind>"                 rifleman, heavy_gunner, marksman, officer, paratrooper, partner
//   "NPC/<kind>/faction<N>"      an enemy kind fighting for hostile side N (2 or 3)
//   "NPC/paratrooper/falling"    a paratrooper whose agent, AI, damage and gun are off until
//                                its parachute lands and switches them on
//   "NPC/<kind>/corpse"          the corpse that replaces a non-ragdoll kind at death
//   "NPC/gun/<gun>"              the gun a dying soldier drops (each look in data/guns.json)
//   "NPC/TempAudio"              a pooled one-shot sound player (object pool entry 0)
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class NPCSpawner;
class Scene;
class VexObjectPool;
class WaveManager;
struct EnemyPlacement;
struct LevelData;
struct PartnerPlacement;
struct SpawnerData;
struct WaveManagerData;

// Also installs the soldiers' console commands (kill N, npc.alive, npc.enemies, npc.partners).
void RegisterNpcTemplates();

// The template name for a kind fighting for `faction` (0: the kind's own side).
std::string NpcTemplateName(std::string_view kind, int faction = 0);

// "NPC Manager" (the NPCRegistry) and "Object Pool" (the VexObjectPool, entry 0 filled with
// one-shot sound players), made once per scene; later calls return the existing ones.
GameObject& EnsureNpcManager(Scene& scene);
VexObjectPool& EnsureObjectPool(Scene& scene);

// One soldier of a level file, with its side, chance, orders and patrol route. Null (logged)
// for an unknown kind. Call while building the scene, after its navmesh is baked: a soldier
// that wakes off the navmesh stays where it is.
GameObject* SpawnNpc(Scene& scene, const EnemyPlacement& enemy);
GameObject* SpawnNpc(Scene& scene, const PartnerPlacement& partner);
// A spawner of a level file (its route included), and the wave manager over the level's
// spawners: `spawners` are those made from `spawnerData` (the level's list), in its order.
NPCSpawner* SpawnNpcSpawner(Scene& scene, const SpawnerData& spawner);
WaveManager* SpawnWaveManager(Scene& scene, const WaveManagerData& waves,
                              const std::vector<NPCSpawner*>& spawners,
                              const std::vector<SpawnerData>& spawnerData);
// Everything above for one level: its enemies, partners, spawners and waves.
void SpawnLevelNpcs(Scene& scene, const LevelData& level);
