#pragma once
// One level as read from data/levels/level_NN.json: its texts, its two goals (`tagetkill`,
// `Numc4explosion`), the player's start, and its object group (enemies, partners, demolition
// points, props and hazards, spawners, waves, a helicopter pass). Plain data: the mission
// scene's builder makes the objects, LevelHandler takes the goals, the menu its objective
// record. Units: metres, degrees, seconds. Actors' positions are their feet on the ground.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonReport.h"
#include "game/mission/content/EnvironmentData.h"

class EnvironmentGeometry;

struct PatrolRoute {
    std::vector<glm::vec3> waypoints;  // walked back and forth (A, B, C, B, A ...)
    bool patrolOnce = false;           // stop and guard at the last waypoint
    bool walkOnPatrol = true;          // walk, not run, between waypoints
    int firstWaypoint = 1;             // 1-based: the waypoint to start from
};

struct EnemyPlacement {
    std::string kind;  // NPC kind, one of kEnemyKinds
    int faction = 2;   // 2 or 3: the hostile sides
    glm::vec3 position{0};
    float heading = 0;                  // degrees about the vertical axis, 0 = +Z
    float randomSpawnChance = 1;        // 0..1: chance to be in the level at the start
    bool huntPlayer = false;            // chases the player from the start
    bool standWatch = false;            // guards its position even with a route
    std::optional<PatrolRoute> patrol;  // none: guards its position
};

struct PartnerPlacement {
    std::string kind = "partner";
    glm::vec3 position{0};
    float heading = 0;
    bool followPlayer = true;
    bool followOnUse = true;  // the use action toggles following and staying
};

struct WallPart {  // one box of a wall that collapses under physics when its charge goes off
    glm::vec3 position{0};  // centre, metres
    glm::vec3 rotation{0};  // Euler degrees
    glm::vec3 size{1};      // full extents
    std::string material = "brick";
};

struct DemolitionPoint {
    glm::vec3 position{0};       // where the player stands to plant; the trigger box stands on it
    glm::vec3 size{3, 2.5f, 3};  // trigger box, metres
    std::vector<WallPart> wall;  // the wall this point's charge brings down
};

enum class PropType {
    ExplosiveBarrel,
    Vehicle,
    Mine,
    CoinChest,
    Water,              // a water volume of this level: falling in fails the mission
    DamageZone,         // fire, gas: hurts whoever stands inside
    RandomExplosion,    // explosions every 3 s at its points (the last point is never used)
    PartnerFollowZone,  // a partner who enters starts following the player
    Breakable,          // a crate, bottle, pane or plain barrel that bursts when shot enough
    FallingProp,        // hangs until shot or bumped, then drops (fruit on a tree)
    Door,               // a door in its frame, standing shut or open
    EdgeClimbTrigger,   // entering it arms another zone of the level (`arms`)
    AmmoBox,            // rounds for the player's gun, taken with the use button
    Flag,               // a flag on its pole, the cloth waving in the wind
};

struct PropData {
    PropType type = PropType::ExplosiveBarrel;
    glm::vec3 position{0};  // solid props: base on the ground; zones: centre of the box
    glm::vec3 rotation{0};  // Euler degrees
    glm::vec3 size{1};      // full extents; each type has a default
    std::string model;      // vehicles: "truck", "jeep" ... (a hint for the builder)
    bool explosive = true;  // vehicles only: blows up when shot
    float hitPoints = 100;
    float explosionDamage = 200;
    float radius = 7;              // metres: blast radius; a mine's trigger radius
    float damagePerSecond = 10;    // damage zones
    std::vector<glm::vec3> minPo;  // random explosions: the spawn points
    bool open = false;             // doors: standing open
    int arms = -1;                 // edge-climb triggers: index of the zone prop it arms
    int magazines = 6;             // ammunition boxes: magazines of the player's gun inside
    std::string material;          // flags: the cloth's palette colour, by name
    glm::vec4 colour{0.64f, 0.23f, 0.18f, 1};  // flags: that colour, looked up when read
};

struct MoveLink {                // one trigger volume of a move chain
    glm::vec3 position{0};       // centre of the box
    glm::vec3 size{3, 2.5f, 3};  // full extents
    glm::vec3 movePosition{0};   // where the partner goes when the player enters
    bool runToGoal = false;
};

struct MoveChain {    // trigger volumes that lead a partner ahead of the player, link by link
    int partner = 0;  // index into the level's partners
    std::vector<MoveLink> links;
};

struct WalkerData {              // scenery that walks a closed loop and pauses at each waypoint
    std::string model = "cart";  // "cart", "goat" or "cow"
    std::vector<glm::vec3> waypoints;  // visited in order, then from the first again
    float speed = 2;                   // metres per second
    float pauseMin = 2, pauseMax = 5;  // seconds at each waypoint
};

struct SpawnerData {
    std::string kind;  // NPC kind of the soldiers it creates
    int faction = 2;
    glm::vec3 position{0};  // where they appear (feet)
    float heading = 0;
    float spawnDelay = 30;  // seconds between two spawns at least
    int maxActiveNpcs = 3;  // alive from this spawner at one time
    int NpcsToSpawn = 5;    // in all, unless unlimitedSpawning
    bool unlimitedSpawning = true;
    bool huntPlayer = false;
    std::vector<glm::vec3> route;  // waypoints handed to the soldiers
    int firstWaypoint = 0;         // 0-based index into route: their first destination
};

struct WaveData {  // one entry per spawner of the wave manager, in its NpcSpawners order
    std::vector<int> NpcCounts;
    std::vector<int> NpcLoads;
    std::vector<float> NpcDelay;  // seconds
    std::vector<std::string> NpcTypes;
};

struct WaveManagerData {
    std::vector<int> NpcSpawners;  // indices into the level's spawners
    float warmupTime = 30;         // seconds before each wave
    std::vector<WaveData> waves;
};

struct HeliDrop {  // one HeliGenObj entry: paratroopers dropped as the helicopter passes
    std::string genObject = "paratrooper";  // NPC kind
    int faction = 2;
    glm::vec3 genposition{0};  // where they are dropped, in the air
    int numOfObject = 1;       // the spawner's running total must be below this to drop one
};

struct HelicopterPass {
    std::vector<glm::vec3> route;   // flight path, metres; it must cross the drop zone
    float speed = 20;               // metres per second
    float startDelay = 10;          // seconds after the level starts
    glm::vec3 dropZonePosition{0};  // centre of the box trigger, axis-aligned
    glm::vec3 dropZoneSize{20, 10, 20};
    std::vector<HeliDrop> ObjectActive;
};

struct LevelData {
    int index = 0;                      // zero-based level number, in file name order, without gaps
    std::string file;                   // e.g. "level_03.json"
    std::string name, nameKey;          // English name and its text key ("level.3.name")
    std::string briefing, briefingKey;  // English briefing and its text key
    std::string region;                 // the environment region the level is set in
    int tagetkill = 0;                  // kills to win
    int Numc4explosion = 0;             // charges to detonate to win; one per demolition point
    glm::vec3 playerPosition{0};
    float Y_RotaionPlayer = 0;  // the player's start heading, degrees
    std::vector<EnemyPlacement> enemies;
    std::vector<PartnerPlacement> partners;  // at most two: partner_1 and partner_2
    std::vector<DemolitionPoint> demolition;
    std::vector<PropData> props;
    std::vector<SpawnerData> spawners;
    std::optional<WaveManagerData> waveManager;
    std::optional<HelicopterPass> helicopter;
    std::vector<MoveChain> moveChains;
    std::vector<WalkerData> walkers;

    static constexpr int kUnbounded = std::numeric_limits<int>::max();

    // Enemies the player can be sure to meet: those placed with randomSpawnChance 1, every
    // spawn of a limited spawner (NpcsToSpawn) or, for a spawner run by waves, the NpcCounts of
    // one round of waves; kUnbounded when an unlimited spawner is present. Paratroopers are not
    // counted: they depend on the helicopter's flight.
    int GuaranteedEnemies() const;

    // Reads and checks one level file. Placement is checked against the environment when one
    // is given (and valid). Every fault is reported; with any fault the level is not returned.
    // Never throws.
    static std::optional<LevelData> Parse(std::string_view file, std::string_view text,
                                          const EnvironmentData* environment, JsonReport& report);
    // The same with the environment's shapes already prepared (a catalog loads many levels).
    static std::optional<LevelData> Parse(std::string_view file, std::string_view text,
                                          const EnvironmentData* environment,
                                          const EnvironmentGeometry* geometry, JsonReport& report);
};

std::string_view ToString(PropType type);
