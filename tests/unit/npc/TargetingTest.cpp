// Who a soldier picks as its target: the registry's search by faction and distance (with a
// shorter reach toward a sneaking player), and turning on an attacker after a hit.
#include "NpcFixture.h"
#include "engine/core/Maths.h"
#include "game/combat/player/FPSRigidBodyWalker.h"

namespace {
// A bare NPC for the registry: its AI (not started: no agent) and damage, registered in order.
class Targeting : public NpcFixture {
  protected:
    // The fields are set before the batch closes, and registering comes last, so the registry
    // holds the NPCs in the order of the Bare calls. The tie case in the faction table depends on
    // that order. The asking NPC is registered as well, so a search also meets the one who asks.
    AI& Bare(const glm::vec3& at, int faction, const char* name = "npc") {
        scene->BeginBatch();
        GameObject& go = scene->CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<CharacterDamage>();
        AI& ai = go.AddComponent<AI>();
        ai.spawned = true;  // keeps it from starting: these NPCs only take part in searches
        ai.factionNum = faction;
        ai.eyeHeight = 1.7f;
        scene->EndBatch();
        registry->Register(ai);
        return ai;
    }
    // A walker that only holds the stance flags the search reads (disabled: it never moves).
    FPSRigidBodyWalker& Stance(bool crouched, bool prone) {
        scene->BeginBatch();
        GameObject& go = scene->CreateGameObject("Stance");
        FPSRigidBodyWalker& w = go.AddComponent<FPSRigidBodyWalker>();
        w.SetEnabled(false);
        scene->EndBatch();
        // Set once and left alone: the component is disabled, so the flags still hold these values
        // when the search reads them.
        w.crouched = crouched;
        w.prone = prone;
        return w;
    }
    // Asks with the NPC's own position, range and faction. The outcome is read from the fields of
    // the asking NPC afterwards, such as target and TargetAIComponent, so a test must prepare
    // those before calling.
    void Search(AI& asking) {
        registry->FindClosestTarget(&asking.gameObject(), asking, asking.transform().position(),
                                    asking.attackRange, asking.factionNum);
    }
};

// One row of the table. The player stands on the opposite side from the other NPCs, so distance
// and faction decide the choice. In the first row the NPC at 3 m is of the asker's own side, and
// of the rest 5 m beats 10 m and the player's 20 m, hence index 1.
struct FactionCase {
    const char* name;
    int asking;
    bool hunts;
    std::vector<std::pair<int, float>> others;  // faction, distance along +X
    float playerAt;                             // distance along -X
    int expected;  // index into others; -1 the player; -2 none (the old target stays)
};

TEST_F(Targeting, faction_table_picks_the_nearest_enemy_or_the_player) {
    const std::vector<FactionCase> cases = {
        {"f2 takes the nearest hostile NPC, never its own side",
         2,
         false,
         {{1, 10}, {3, 5}, {2, 3}},
         20,
         1},
        {"f1 never picks the player, however near", 1, false, {{2, 8}}, 2, 0},
        {"f1 ignores f1", 1, false, {{1, 2}, {3, 9}}, 25, 1},
        {"f1 hunting picks the player over a nearer enemy", 1, true, {{2, 2}}, 25, -1},
        {"f3 fights every side but its own", 3, false, {{1, 6}, {2, 4}, {3, 1}}, 25, 1},
        {"f2 picks a nearer player", 2, false, {{3, 10}}, 5, -1},
        {"f2 picks a nearer enemy NPC", 2, false, {{3, 5}}, 10, 0},
        {"f2 with only friends near picks the player", 2, false, {{2, 2}}, 12, -1},
        {"another faction targets no NPC, only the player", 4, false, {{1, 2}, {2, 3}}, 10, -1},
        {"nothing in reach keeps the old target", 2, false, {{3, 40}}, 40, -2},
        {"equally far: the one registered first", 2, false, {{3, 7}, {3, 7}}, 25, 0},
    };
    for (const FactionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arena();
        GameObject& p = Player({-c.playerAt, 0, 0});
        // The registry and the asking NPC each hold their own reference to the player, and both
        // must point at the player of this pass, because the arena is set up anew for each row.
        registry->playerObj = &p;
        registry->playerTransform = &p.transform();
        AI& asking = Bare({0, 0, 0}, c.asking, "asking");
        asking.huntPlayer = c.hunts;
        asking.playerObj = &p;
        std::vector<AI*> others;
        // Filled in the order of the row, so that expected can index this vector directly.
        for (auto [faction, d] : c.others) others.push_back(&Bare({d, 0, 0}, faction));
        // A target that is neither the player nor an NPC. With it in place, a search that finds
        // nobody can be told apart from one that clears the target: the row with both at 40 m must
        // leave the marker untouched.
        Transform& marker = scene->CreateGameObject("old target").transform();
        asking.target = &marker;

        Search(asking);
        if (c.expected == -1) {
            EXPECT_EQ(asking.target, &p.transform());
            // The player has no AI, so a pointer left over from an NPC target would be wrong here.
            EXPECT_EQ(asking.TargetAIComponent, nullptr);
            EXPECT_FLOAT_EQ(asking.targetEyeHeight, 0.5f) << "a quarter of the capsule";
        } else if (c.expected == -2) {
            EXPECT_EQ(asking.target, &marker);
        } else {
            AI* want = others[static_cast<size_t>(c.expected)];
            EXPECT_EQ(asking.TargetAIComponent, want);
            EXPECT_EQ(asking.target, &want->transform());
            EXPECT_FLOAT_EQ(asking.targetEyeHeight, want->eyeHeight);
            // The remembered point is at eye level, not at the feet: for the enemy 5 m away in the
            // first row it is (5, 1.7, 0).
            EXPECT_EQ(asking.lastVisibleTargetPosition,
                      want->transform().position() + glm::vec3(0, want->eyeHeight, 0));
        }
        // Dropped while the marker still exists, so the NPC holds no pointer to it during the
        // shutdown.
        asking.target = nullptr;
        Engine::Get().Shutdown();
    }
}

TEST_F(Targeting, a_sneaking_player_is_sought_only_within_the_shortened_reach) {
    struct Case {
        bool crouched, prone, heard;
        float distance;
        bool picked;
    };
    // Reach 30: crouching 30 × 0.4 = 12, prone 12 × 0.75 = 9; once heard, the full 30.
    const Case cases[] = {
        {false, false, false, 20, true},  {true, false, false, 20, false},
        {true, false, false, 11, true},   {false, true, false, 9.5f, false},
        {false, true, false, 8.5f, true}, {true, false, true, 20, true},
    };
    // The distances lie close to the limits: 11 and 20 on either side of 12, 8.5 and 9.5 on either
    // side of 9. At 9.5 a crouching player would still be found, so that row tells prone from
    // crouched. Prone alone, without the crouched flag, already gives the reach of 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crouched " << c.crouched << " prone " << c.prone
                                        << " heard " << c.heard << " at " << c.distance);
        Arena();
        GameObject& p = Player({c.distance, 0, 0});
        registry->playerObj = &p;
        registry->playerTransform = &p.transform();
        registry->FPSWalker = &Stance(c.crouched, c.prone);
        AI& asking = Bare({0, 0, 0}, 2);
        asking.playerObj = &p;
        asking.heardPlayer = c.heard;
        Search(asking);
        EXPECT_EQ(asking.target == &p.transform(), c.picked);
        Engine::Get().Shutdown();
    }
}

// Apart from the 70 % row, the rows start at 60 %, where health allows turning, so the flags and
// factions decide the result.
TEST_F(Targeting, a_hit_turns_the_npc_on_its_attacker_only_below_65_percent) {
    struct Case {
        const char* name;
        int faction;
        float health;  // share of the initial hit points before the hit
        bool fromPlayer, explosion, hunts, provoked, ignoreFriendly, sameFaction;
        bool turns;
    };
    const Case cases[] = {
        {"70 %: no", 2, 0.7f, true, false, false, false, false, false, false},
        {"60 %: yes", 2, 0.6f, true, false, false, false, false, false, true},
        {"the player's side turns on a player who shot it", 1, 0.6f, true, false, false, false,
         false, false, true},
        {"a blast never provokes", 2, 0.6f, true, true, false, false, false, false, false},
        {"a hunter already hunts", 2, 0.6f, true, false, true, false, false, false, false},
        {"provoked once is enough", 2, 0.6f, true, false, false, true, false, false, false},
        {"friendly fire ignored", 1, 0.6f, true, false, false, false, true, false, false},
        {"an NPC of another side", 2, 0.6f, false, false, false, false, false, false, true},
        {"an NPC of the same side never", 2, 0.6f, false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena();
        GameObject& p = Player({-10, 0, 0});
        AI& npc = Bare({0, 0, 0}, c.faction);
        // Faction 3 appears in no row as the NPC's own, so the shooter is an enemy unless
        // sameFaction is set.
        AI& shooter = Bare({10, 0, 0}, c.sameFaction ? c.faction : 3);
        npc.playerObj = &p;
        npc.playerTransform = &p.transform();
        npc.huntPlayer = c.hunts;
        npc.damaged = c.provoked;
        npc.ignoreFriendlyFire = c.ignoreFriendly;
        CharacterDamage& body = *npc.GetComponent<CharacterDamage>();
        body.hitPoints = body.initialHitPoints * c.health;
        // The transform and the fromPlayer flag passed below describe the same attacker and have
        // to agree.
        Transform* attacker = c.fromPlayer ? &p.transform() : &shooter.transform();
        body.ApplyDamage(1.0f, Vec3::right, attacker->position(), attacker, c.fromPlayer,
                         c.explosion);
        if (c.turns) {
            EXPECT_EQ(npc.target, c.fromPlayer ? &p.transform() : &shooter.transform());
            // Checked in this branch alone, since the row that was provoked earlier starts with
            // damaged already true.
            EXPECT_TRUE(npc.damaged);
            EXPECT_EQ(npc.playerAttacked, c.fromPlayer);
        } else {
            // Bare sets no target, so null means the hit left the NPC as it was.
            EXPECT_EQ(npc.target, nullptr);
            EXPECT_FALSE(npc.playerAttacked);
        }
        Engine::Get().Shutdown();
    }
}
}  // namespace
