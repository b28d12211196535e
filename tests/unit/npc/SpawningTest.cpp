// Soldiers made over time and things handed out in turn: spawners and their limits, waves, the
// object pool, the console's kill, and the partners' orders.
#include "NpcFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/core/Maths.h"
#include "engine/core/Templates.h"
#include "game/combat/npc/NPCSpawner.h"
#include "game/combat/npc/NpcConsole.h"
#include "game/combat/npc/PlayAudioAtPos.h"
#include "game/combat/npc/VexObjectPool.h"
#include "game/combat/npc/WarmupText.h"
#include "game/combat/npc/WaveManager.h"
#include "game/combat/npc/WaveText.h"
#include "game/combat/npc/WaypointGroup.h"

namespace {
// Drives the things that create or hand out objects and checks their limits, counts and order.
// Spawner builds a spawner from common defaults, and Kill removes a soldier through its damage
// component, so that the spawner and the wave manager hear of the death as they would in a fight.
// Their lists and counts change inside that call, while new soldiers and new waves need frames to
// run. The pool, console and partner tests use neither helper and call those systems directly.
class Spawning : public NpcFixture {
  protected:
    NPCSpawner& Spawner(std::function<void(SpawnerData&)> tune) {
        SpawnerData d;
        d.kind = "rifleman";
        d.position = {0, 0, 10};
        d.route = {{0, 0, 10}, {5, 0, 10}, {10, 0, 10}};
        d.firstWaypoint = 0;
        // Runs after the defaults and before the spawn, so a test can override any of them.
        tune(d);
        scene->BeginBatch();
        NPCSpawner* s = SpawnNpcSpawner(*scene, d);
        scene->EndBatch();
        return *s;
    }
    // Deals just the hit points left, straight to the body, so no body-part multiplier applies.
    // The hit is not the player's and has no direction or attacker.
    static void Kill(AI& ai) {
        CharacterDamage& body = *ai.CharacterDamageComponent;
        body.ApplyDamage(body.hitPoints, glm::vec3(0), ai.transform().position(), nullptr, false,
                         false);
    }
};

TEST_F(Spawning, a_spawner_keeps_its_delay_its_load_and_its_total) {
    Arena();
    NPCSpawner& s = Spawner([](SpawnerData& d) {
        d.maxActiveNpcs = 3;
        d.spawnDelay = 5.0f;
    });
    std::vector<float> spawnedAt;
    // Steps one frame at a time and notes the time whenever the count changes, which pins each
    // spawn to within a frame.
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            const int before = s.spawnedNpcAmt;
            Frames(1);
            if (s.spawnedNpcAmt != before) spawnedAt.push_back(static_cast<float>(Time::time));
        }
    };
    // Long enough for a fourth spawn at 15 s, so the count of 3 shows that the limit on living
    // soldiers held.
    run(16.0f);
    ASSERT_EQ(spawnedAt.size(), 3u) << "at once, then every 5 s until 3 are alive";
    EXPECT_LT(spawnedAt[0], 0.1f);
    // The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(spawnedAt[1] - spawnedAt[0], 5.0f, 0.05f);
    EXPECT_NEAR(spawnedAt[2] - spawnedAt[1], 5.0f, 0.05f);
    EXPECT_EQ(s.Npcs.size(), 3u);

    // The dead soldier leaves the list at once, which frees a place without a frame being run.
    Kill(*s.Npcs[0]);
    EXPECT_EQ(s.Npcs.size(), 2u);
    // Longer than the 5 s delay, so the free place is filled once; the load is then full again.
    run(6.0f);
    ASSERT_EQ(spawnedAt.size(), 4u) << "one more once one died";
    EXPECT_GE(spawnedAt[3] - spawnedAt[2], 5.0f);

    NPCSpawner& limited = Spawner([](SpawnerData& d) {
        d.position = {10, 0, -10};
        // Here the total is what stops it: 3 s at 0.5 s each leaves time for more than two, and
        // the load of 5 is not reached.
        d.unlimitedSpawning = false;
        d.NpcsToSpawn = 2;
        d.spawnDelay = 0.5f;
        d.maxActiveNpcs = 5;
    });
    Seconds(3.0f);
    EXPECT_EQ(limited.spawnedNpcAmt, 2);
    EXPECT_EQ(limited.Npcs.size(), 2u);
}

TEST_F(Spawning, a_spawned_soldier_heads_for_the_same_first_waypoint_the_spawner_names) {
    Arena();
    // Counts from zero, unlike the patrol route of a placed soldier: 1 is the second point, (5, 0,
    // 10).
    NPCSpawner& s = Spawner([](SpawnerData& d) { d.firstWaypoint = 1; });
    Frames(2);
    ASSERT_EQ(s.Npcs.size(), 1u);
    AI& ai = *s.Npcs[0];
    const Transform* second = s.waypointGroup->wayPoints[1];
    EXPECT_EQ(ai.curWayPoint, second);
    // Its post is the waypoint, not the spawner's own position at (0, 0, 10).
    EXPECT_EQ(ai.startPosition, second->position());
    EXPECT_TRUE(ai.spawned);
    EXPECT_FALSE(ai.walkOnPatrol) << "it runs to its first point";
}

TEST_F(Spawning, a_wave_counts_its_dead_and_the_next_wave_follows) {
    Arena();
    Player({0, 0, -15});
    NPCSpawner& s = Spawner([](SpawnerData& d) { d.spawnDelay = 0.2f; });
    WaveManagerData data;
    // An index into the spawner list passed to SpawnWaveManager below, so 0 is the one spawner
    // here.
    data.NpcSpawners = {0};
    data.warmupTime = 1.0f;
    WaveData first;
    // The lists of a wave hold one entry here, for that single spawner.
    first.NpcCounts = {2};
    first.NpcLoads = {2};
    first.NpcDelay = {0.2f};
    first.NpcTypes = {"rifleman"};
    // A copy of the first wave, with only the count and the load raised to 3.
    WaveData second = first;
    second.NpcCounts = {3};
    second.NpcLoads = {3};
    data.waves = {first, second};
    SpawnerData sd;
    sd.kind = "rifleman";
    scene->BeginBatch();
    WaveManager& waves = *SpawnWaveManager(*scene, data, {&s}, {sd});
    GameObject& hud = scene->CreateGameObject("Wave HUD");
    // The texts are attached before the batch ends, so the manager has them when it starts.
    waves.WaveText = &hud.AddComponent<WaveText>();
    waves.WarmupText = &hud.AddComponent<WarmupText>();
    scene->EndBatch();
    Frames(1);
    EXPECT_EQ(waves.waveNumber, 1);
    EXPECT_EQ(waves.NpcsToSpawn, 2);
    EXPECT_EQ(s.spawnedNpcAmt, 0) << "held during the warm-up";
    EXPECT_EQ(waves.WarmupText->text, "Warmup Time : 1");

    // Covers the 1 s warm-up and two spawns 0.2 s apart.
    Seconds(2.0f);
    ASSERT_EQ(s.Npcs.size(), 2u);
    EXPECT_TRUE(s.Npcs[0]->huntPlayer);
    Kill(*s.Npcs[0]);
    EXPECT_EQ(waves.killedNpcs, 1);
    EXPECT_EQ(waves.waveNumber, 1);
    // Index 0 again, but a different soldier: the first one left the list when it died.
    Kill(*s.Npcs[0]);
    // The last death only completes the count; the frame after it starts wave 2 and sets
    // killedNpcs back to 0.
    Frames(1);
    EXPECT_EQ(waves.waveNumber, 2);
    EXPECT_EQ(waves.NpcsToSpawn, 3);
    EXPECT_EQ(waves.killedNpcs, 0);
    EXPECT_EQ(waves.WaveText->text, "Wave 2 - Remaining : 3");
    EXPECT_EQ(waves.WarmupText->text, "WAVE COMPLETE");
    Seconds(5.0f);
    // The spawner's count starts again with each wave; a running total would be 2 + 3 = 5.
    EXPECT_EQ(s.spawnedNpcAmt, 3);
}

TEST_F(Spawning, the_pool_hands_out_its_copies_in_turn_and_refuses_bad_indices) {
    // Registered before the pool is filled, which happens in the frame after its entry is set.
    Templates::Register(
        "Test/Crate", [](Scene& scene) -> GameObject& { return scene.CreateGameObject("Crate"); });
    Arena();
    VexObjectPool& pool = EnsureObjectPool(*scene);
    // Makes room for entry 1 beside entry 0, which serves the one-shot sounds further down.
    pool.objRegistry.resize(2);
    pool.objRegistry[1].obj = "Test/Crate";
    pool.objRegistry[1].poolSize = 3;
    Frames(1);
    ASSERT_EQ(pool.objRegistry[1].pooledObjs.size(), 3u);
    for (GameObject* copy : pool.objRegistry[1].pooledObjs) EXPECT_FALSE(copy->activeSelf());

    std::vector<GameObject*> handed;
    // Four requests to a pool of three, each at its own x, so the position shows which request
    // used a copy last.
    for (int i = 0; i < 4; ++i)
        handed.push_back(pool.SpawnPooledObj(1, {float(i), 0, 0}, Quat::identity));
    EXPECT_NE(handed[0], handed[1]);
    EXPECT_NE(handed[1], handed[2]);
    EXPECT_EQ(handed[3], handed[0]) << "the fourth takes over the first";
    // The first copy now stands at x = 3, where the fourth request put it, not at 0.
    EXPECT_EQ(handed[0]->transform().position(), glm::vec3(3, 0, 0));
    EXPECT_TRUE(handed[0]->activeSelf());
    EXPECT_EQ(pool.RecyclePooledObj(1, handed[1]), handed[1]);
    EXPECT_FALSE(handed[1]->activeSelf());

    Log::Capture log;
    EXPECT_EQ(pool.SpawnPooledObj(7, {0, 0, 0}, Quat::identity), nullptr);
    EXPECT_EQ(pool.SpawnPooledObj(-1, {0, 0, 0}, Quat::identity), nullptr);
    // A valid index is not enough: the object has to belong to that entry.
    EXPECT_EQ(pool.RecyclePooledObj(0, handed[1]), nullptr) << "not a copy of entry 0";
    // One line for each of the three refusals above.
    EXPECT_EQ(log.Count("VexObjectPool"), 3u);

    // One-shot sounds come from entry 0 and go back to it when their clip has played.
    AudioClipPtr beep = AudioClip::Create("beep", std::vector<int16_t>(2205, 1000), 1, 22050);
    AudioSource* source = PlayAudioAtPos::PlayClipAt(beep, {1, 2, 3}, 0.5f, 1, 1, 1, 50);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->gameObject().activeSelf());
    // The clip has 2205 samples at 22050 per second, so it lasts 0.1 s and is over well before
    // this wait ends.
    Seconds(0.3f);
    EXPECT_FALSE(source->gameObject().activeSelf());
}

TEST_F(Spawning, kill_on_the_console_kills_enemies_through_their_damage) {
    Arena();
    Player({0, 0, -20});
    Soldier("rifleman", {-6, 0, 0});
    Soldier("officer", {0, 0, 0});
    Soldier("marksman", {6, 0, 0});
    Partner({0, 0, -5});
    Frames(2);
    Console& c = Console::Get();
    // Four alive: three enemies and the partner.
    EXPECT_EQ(c.GetVar("npc.alive"), "4");
    c.Execute("kill 2");
    EXPECT_EQ(GlobalConstant::totalKill, 2);
    EXPECT_EQ(c.GetVar("npc.alive"), "2");
    EXPECT_EQ(c.GetVar("npc.enemies"), "1");
    EXPECT_EQ(c.GetVar("npc.partners"), "1");
    // Asks for more than the one enemy left; the command kills that one and stops, without turning
    // to the partner.
    c.Execute("kill 5");
    EXPECT_EQ(GlobalConstant::totalKill, 3) << "only enemies die; the partner stays";
    EXPECT_EQ(c.GetVar("npc.partners"), "1");
    EXPECT_EQ(GlobalConstant::deathCountPartner, 0);
}

TEST_F(Spawning, partners_follow_stay_and_move_on_the_players_orders) {
    Arena();
    Player({0, 0, 0});
    AI& first = Partner({8, 0, 0});
    AI& second = Partner({-8, 0, 0});
    Seconds(6.0f);
    // The limit of twice pickNextDestDist leaves room for two partners to stop near the same
    // point.
    EXPECT_LT(Flat(first.transform().position(), {0, 0, 0}), 2.0f * first.pickNextDestDist);
    EXPECT_LT(Flat(second.transform().position(), {0, 0, 0}), 2.0f * second.pickNextDestDist);

    // Each accepted order switches between following and staying.
    first.CommandNPC();
    EXPECT_FALSE(first.followPlayer) << "told to stay";
    first.CommandNPC();
    EXPECT_FALSE(first.followPlayer) << "a second order within 0.5 s is ignored";
    // Waits out the 0.5 s in which orders are ignored, so the third call switches back to
    // following.
    Seconds(0.6f);
    first.CommandNPC();
    EXPECT_TRUE(first.followPlayer);

    // Both are following again by now, which matters because the order goes to followers; it also
    // ends the following.
    registry->MoveFolowingNpcs({12, 0, 12});
    EXPECT_TRUE(first.orderedMove);
    EXPECT_TRUE(second.orderedMove);
    EXPECT_FALSE(first.followPlayer);
    ASSERT_NE(first.vocalFx, nullptr);
    EXPECT_TRUE(first.vocalFx->clip == first.moveToFx1 || first.vocalFx->clip == first.moveToFx2)
        << "the first answers";
    // Keeps two partners from speaking the same answer at once.
    EXPECT_FALSE(second.vocalFx->clip == second.moveToFx1 ||
                 second.vocalFx->clip == second.moveToFx2)
        << "only the first speaks";
    // The way from the origin to (12, 0, 12) is about 17 m, so they need to average a little over
    // 2 m/s.
    Seconds(8.0f);
    EXPECT_LT(Flat(first.transform().position(), {12, 0, 12}), 2.0f * first.pickNextDestDist);
    EXPECT_LT(Flat(second.transform().position(), {12, 0, 12}), 2.0f * second.pickNextDestDist);
}
}  // namespace
