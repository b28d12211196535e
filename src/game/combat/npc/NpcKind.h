#pragma once
// One kind of soldier as designers tune it in data/npcs.json: side and hit points, behaviour,
// gun, body-part multipliers, how it dies, its look and its sounds. The soldier templates
// ("NPC/<kind>") are built from these. Units: metres, seconds, degrees, hit points.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

struct NpcLook {
    glm::vec3 uniform{0.32f, 0.36f, 0.22f};  // linear RGB of jacket and trousers
    glm::vec3 skin{0.80f, 0.62f, 0.48f};
    glm::vec3 gear{0.16f, 0.17f, 0.14f};  // vest, boots, helmet
    float scale = 1.0f;                   // of the whole body, 0.7 to 1.4
    std::string headgear = "helmet";      // helmet, cap, beret, hood or none
    std::string gun = "rifle_a";          // a look in data/guns.json
};

struct NpcSounds {
    std::vector<std::string> alert, taunt, footsteps;  // paths in the data folder
    std::string die, headShot;
    std::string stay1, stay2, follow1, follow2, moveTo1, moveTo2, joke1, joke2;  // partners
};

struct NpcKind {
    std::string name;           // "rifleman"; the template is "NPC/" + name
    std::string tag = "Enemy";  // "NPC" marks a partner, whose death is not a kill
    int faction = 2;            // 1 the player's side, 2 and 3 hostile sides
    float hitPoints = 100.0f;

    // Behaviour
    float runSpeed = 4.5f;  // m/s
    float walkSpeed = 1.4f;
    float shootRange = 15.0f;
    float attackRange = 30.0f;
    float listenRange = 30.0f;
    float shootAngle = 3.0f;
    float delayShootTime = 0.35f;
    float shotDuration = 0.0f;
    float eyeHeight = 1.7f;  // m above the feet
    float sneakRangeMod = 0.4f;
    float tauntChance = 0.5f;
    float tauntDelay = 2.0f;
    float walkStepTime = 0.55f;
    float runStepTime = 0.32f;
    float pickNextDestDist = 2.5f;
    bool followPlayer = false;
    bool followOnUse = false;
    bool ignoreFriendlyFire = false;

    // Gun
    float damage = 5.0f;  // each shot deals [damage, 2 × damage]
    float inaccuracy = 0.5f;
    float fireRate = 0.097f;
    int burstShots = 0;
    int randomShots = 0;
    float force = 20.0f;
    std::string fireSound = "sounds/gun_rifle.wav";
    std::string gunItem;  // template of the dropped gun; empty: the kind's own pick-up

    // Body-part damage multipliers for the player's hits
    float headMultiplier = 3.0f;
    float chestMultiplier = 1.0f;
    float limbMultiplier = 0.6f;

    // Death
    bool ragdoll = true;  // false: swapped for a corpse that takes over the pose
    bool removeBody = true;
    float bodyStayTime = 15.0f;
    float gunStayTime = -1.0f;
    float sloMoDeathChance = 0.0f;

    NpcLook look;
    NpcSounds sounds;
};

class NpcKinds {
  public:
    // Reads data/npcs.json once (the first call of All or Find); a missing or faulty file is
    // logged field by field and every kind keeps its built-in tuning.
    static const std::vector<NpcKind>& All();
    static const NpcKind* Find(std::string_view name);

    // Replaces the kinds with those read from `text` (named `source` in log lines). Kinds the
    // text lacks keep their built-in tuning. Returns false when anything was rejected.
    static bool LoadText(std::string_view text, std::string_view source);
    static bool LoadFile(const std::string& path);
    // The six kinds with the tuning of the shipped npcs.json, embedded when the build is
    // configured: what the soldiers keep when the content folder's file is missing or unreadable.
    static std::vector<NpcKind> BuiltIn();
};
