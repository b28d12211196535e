#pragma once
// The player bot: plays a mission through the same named inputs a player has (move and look
// axes, fire, reload, jump, weapon switch, health kit) and the mission's screen buttons. It
// knows what a player can know: its own health, ammunition and kits (the HUD), soldiers in its
// line of sight and on screen, the direction of shots it hears, the objective markers, the
// level's map area, and the navmesh for planning its own route. It turns at a human rate, takes
// a moment to react, aims with a little error and leads moving targets, reloads when it is
// safe, heals when low, falls back out of sight when hurt, avoids mines it has seen, goes to a
// demolition point once the kills are done, plants and walks away from the blast. It never
// writes game state and draws from its own random generator, so a recording of its run
// replays exactly without it.
//
// It decides in LateUpdate, after the frame's game logic, and its input reaches the game at the
// next frame's event phase (ApplyInput, called there by the app), as a device's would.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RandomStream.h"
#include "game/bot/BotTuning.h"

class AI;
class FPSPlayer;
class GamePlay;
class PlayerWeapons;
class SmoothMouseLook;

// What the bot has done so far in this mission (scripts/bot-report reads these).
struct BotStats {
    int shots = 0;          // rounds fired, from the magazine readout
    int hits = 0;           // hit markers seen
    float damageTaken = 0;  // hit points lost
    int kitsUsed = 0;       // health kits used
    float seconds = 0;      // game seconds played
};

class PlayerBot : public Component {
  public:
    BotTuning tuning;
    uint64_t seed = 1;  // of the bot's own random generator

    void Start() override;
    void LateUpdate() override;
    // Gives the game this frame's input (the decision of the frame before). Call in the event
    // phase, once a frame.
    void ApplyInput();
    // Lets go of everything it holds (bot off, the mission over).
    void ReleaseAll();

    const BotStats& stats() const { return stats_; }
    const std::string& activity() const { return activity_; }  // what it is doing, for people
    const std::string& aim() const { return aim_; }  // the target and how far off the aim is
    // Whether a jump from `feet` toward `dir` (level, unit) would come down on ground it can
    // walk: on the navmesh, not over a parapet or a ledge, and not in deep water it has seen.
    // Held up while walking, it jumps only then.
    bool LandsOnGround(const glm::vec3& feet, const glm::vec3& dir) const;

  private:
    struct Intent {            // what the bot wants pressed next frame
        glm::vec2 move{0.0f};  // stick: x right, y forward, length up to 1
        glm::vec2 look{0.0f};  // pointer movement this frame (look axes)
        bool fire = false, reload = false, jump = false, nextWeapon = false, heal = false;
        bool use = false;
        bool plant = false;    // the planting key at a demolition point
        bool decline = false;  // the pause key, which declines an offer on screen
    };
    struct Seen {  // a soldier the bot knows of
        AI* ai = nullptr;
        glm::vec3 chest{0.0f};
        glm::vec3 head{0.0f};
        glm::vec3 velocity{0.0f};
        float firstSeen = 0;  // game time
        float lastSeen = 0;
        bool visible = false;
    };

    // Senses (PlayerBotSenses.cpp).
    void Look();
    bool InSight(const glm::vec3& from, const glm::vec3& to, const AI* target) const;
    bool OnScreen(const glm::vec3& point) const;
    // A partner stands across the line from the eye to `aim` (his body within reach of it, short
    // of the aim): a round would hit him, and a partner shot turns on the player. 0 when none;
    // else which way to step to clear the line (+1 right, -1 left).
    float PartnerInLine(const glm::vec3& aim) const;
    void NoteMines();
    // Rounds lying about: dropped guns it has seen, and fetching them (PlayerBotSupplies.cpp).
    void NoteRounds();
    bool OutOfRounds() const;
    bool FetchRounds(bool urgent);
    // Route (PlayerBotRoute.cpp).
    // Arrived within arriveWithin metres of the goal's spot on the map; with onItsFloor, only
    // on the goal's own floor (a room upstairs is not reached by standing under it).
    bool WalkTo(const glm::vec3& goal, float arriveWithin, bool onItsFloor = false);
    void FollowCorners();
    // Bends a planned route so it passes every mine it has seen with room to spare.
    void AroundMines(const glm::vec3& from, std::vector<glm::vec3>& corners) const;
    std::optional<glm::vec3> Explore();
    std::optional<glm::vec3> CoverFrom(const glm::vec3& threat) const;
    // A place on the navmesh at least `distance` from a charge that a whole route reaches
    // (never across water or over a parapet), the short walks back toward the start first:
    // the way in was fought clear, the far side of a charge usually was not.
    std::optional<glm::vec3> BlastEscape(const glm::vec3& charge, float distance) const;
    void BuildExploreGrid();
    // Aim and turn (PlayerBot.cpp).
    void TurnToward(const glm::vec3& point, float dt);
    bool Aimed(const glm::vec3& point, float halfWidth) const;
    void Fight(Seen& target, float dt);
    bool Demolition();
    // A charge it planted has not gone off yet.
    bool BlastPending() const;
    // Within the reach of a charge it planted that has not gone off yet.
    bool InBlast(const glm::vec3& point) const;
    // A shot heard recently enough to turn to.
    bool HeardLately(float seconds) const;
    // Hurt with no kit left and soldiers about: it holds cover instead of working a charge.
    bool HoldCover();
    bool Offers();
    void Housekeeping();
    void CountStats();

    glm::vec3 Eye() const;
    glm::vec3 Feet() const;
    float Now() const;
    Seen* NearestVisible();

    FPSPlayer* player_ = nullptr;
    SmoothMouseLook* look_ = nullptr;
    PlayerWeapons* weapons_ = nullptr;
    GamePlay* mission_ = nullptr;
    RandomStream random_;
    Intent intent_, applied_;
    std::vector<Seen> seen_;
    std::vector<glm::vec3> mines_;
    std::vector<const GameObject*> rounds_;  // pick-ups seen, still lying there
    std::vector<std::pair<const GameObject*, float>> unreached_;  // left lying, since (game s)
    const GameObject* fetching_ = nullptr;
    float fetchingSince_ = 0;
    float stoopingSince_ = -100;
    std::optional<glm::vec3> heard_;  // where the last shot at us came from
    float heardAt_ = -100;
    float lastThreatAt_ = -100;        // game time a soldier was last in sight or heard
    glm::vec3 lastThreatPlace_{0.0f};  // where the last soldier in sight stood
    // Route.
    std::vector<glm::vec3> corners_;
    size_t corner_ = 0;
    glm::vec3 routeGoal_{0.0f};
    float routeAt_ = -100;  // game time the route was planned
    std::vector<glm::vec3> explore_;
    std::vector<bool> explored_;
    int exploreTarget_ = -1;
    glm::vec3 start_{0.0f};                               // where the mission began
    std::vector<std::pair<glm::vec3, glm::vec3>> water_;  // deep water it sees: box min, max
    glm::vec3 lastPlace_{0.0f};
    float lastPlaceAt_ = 0;
    // Aim.
    glm::vec3 aimError_{0.0f};
    float aimErrorAt_ = -100;
    // Demolition.
    float plantedAt_ = -100;
    glm::vec3 plantedPoint_{0.0f};
    std::optional<glm::vec3> blastEscape_;
    int chargesBefore_ = 0;
    float atPointSince_ = -100;  // game time it stood at a demolition point, waiting to plant
    float holdingSince_ = -100;  // game time it began holding cover, hurt, before a charge
    std::optional<glm::vec3> holdCover_;
    float holdCoverAt_ = -100;  // game time that cover was picked
    // Stats bookkeeping.
    BotStats stats_;
    float lastHitPoints_ = 0;
    int lastBullets_ = -1;
    const void* lastWeapon_ = nullptr;
    float lastHitTime_ = -10;
    int lastKits_ = 0;
    std::string activity_ = "starting";
    std::string aim_;
    bool done_ = false;
    bool firePulled_ = false;
};
