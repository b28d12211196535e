// Explosives: falloff and line of sight, chain reactions, mines stepped on and shot, the thrown
// grenade's fuse, and the helicopter.
#include "WeaponFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/combat/props/MineExplosion.h"
#include "game/combat/weapons/GrenadeObject.h"
#include "game/mission/content/LevelData.h"

namespace {
constexpr int kGrenade = 9;
// A barrel's root is its base; set this high, its middle is level with the player's body.
constexpr float kBarrelBase = 0.55f;
}  // namespace

// Spawn places a template and returns the component under test. TimeUntil turns a condition into
// elapsed game time, so the tests can check delays as well as results.
class Explosives : public WeaponFixture {
  protected:
    template <typename T>
    T& Spawn(const char* name, glm::vec3 at) {
        GameObject* go = Templates::Instantiate(*scene, name, at, Quat::identity);
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<T>();
    }
    // Seconds of game time until `done` holds (at most `limit`), or -1.
    float TimeUntil(const std::function<bool()>& done, float limit) {
        // Time is counted from this call. Calls made one after another therefore give the gaps
        // between events, not the total since the first.
        const double start = Time::time;
        return RunUntil(done, limit) ? static_cast<float>(Time::time - start) : -1.0f;
    }
};

TEST_F(Explosives, barrel_damage_falls_off_with_distance_and_a_wall_blocks_it) {
    struct Case {
        float distance;  // m from the barrel's middle to the player's body
        bool wall;
        float damage;
    };
    // Damage follows 200 * (7 - d) / 7, which gives 171.4 at 1 m and 100 at 3.5 m. At 6.97 m the
    // formula leaves 0.86, but the expected loss is 0 within half a point.
    for (const Case& c : {Case{1.0f, false, 200.0f * 6 / 7}, Case{3.5f, false, 100.0f},
                          Case{6.97f, false, 0.0f}, Case{3.5f, true, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " m" << (c.wall ? " behind a wall" : ""));
        Load({},
             [&](Scene& s) {
                 // The wall stands halfway between barrel and player. For 3.5 m that is x 1.75,
                 // across the line from one to the other.
                 if (c.wall) Box(s, "Wall", {c.distance * 0.5f, 1.5f, 0}, {0.3f, 3, 4});
             },
             {c.distance, 0, 0});
        // More than the 171.4 of the strongest case, so the player survives and the loss can be
        // read off directly.
        player->hitPoints = 200;
        ExplosiveObject& barrel =
            Spawn<ExplosiveObject>("Prop/explosive_barrel", {0, kBarrelBase, 0});
        Frames(1);
        barrel.ApplyDamage(100);
        Seconds(0.5f);
        EXPECT_EQ(barrel.explosions, 1);
        EXPECT_NEAR(200 - player->hitPoints, c.damage, 0.5f);
        // One test body runs several loads, so the fixture is taken down and set up by hand
        // between them. Ending on SetUp leaves a fixture for the test framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(Explosives, a_barrel_goes_off_on_the_hit_that_empties_it_and_sets_off_its_neighbour) {
    Load();
    // The barrels are 3 m apart, so each neighbour is well inside the 7 m reach. The third is 6 m
    // from the first, close to the edge where little damage is left.
    ExplosiveObject& first = Spawn<ExplosiveObject>("Prop/explosive_barrel", {10, 0, 10});
    ExplosiveObject& second = Spawn<ExplosiveObject>("Prop/explosive_barrel", {13, 0, 10});
    ExplosiveObject& third = Spawn<ExplosiveObject>("Prop/explosive_barrel", {16, 0, 10});
    Frames(1);
    // Damage adds up over hits: 60 leaves the barrel standing, and the second 60 empties it.
    first.ApplyDamage(60);
    Seconds(0.5f);
    EXPECT_FALSE(first.detonated);
    first.ApplyDamage(60);
    EXPECT_TRUE(first.detonated);
    // detonated is set on the hit itself, the explosion follows 0.2 s later. Each call starts
    // where the last one ended, so the chain takes about 0.6 s. Had the first barrel also set off
    // the third, the last gap would be near 0.
    EXPECT_NEAR(TimeUntil([&] { return first.explosions == 1; }, 1.0f), 0.2f, 0.02f);
    EXPECT_NEAR(TimeUntil([&] { return second.explosions == 1; }, 1.0f), 0.2f, 0.02f);
    EXPECT_NEAR(TimeUntil([&] { return third.explosions == 1; }, 1.0f), 0.2f, 0.02f);
    // The extra second gives a repeated explosion time to show up in the sum.
    Seconds(1.0f);
    EXPECT_EQ(first.explosions + second.explosions + third.explosions, 3) << "each goes off once";
}

TEST_F(Explosives, a_mine_goes_off_under_a_soldier_walking_in) {
    CharacterDamage* soldier = nullptr;
    Load(
        {},
        [&](Scene& s) {
            EnemyPlacement e;
            e.kind = "rifleman";
            e.position = {-8, 0, 10};
            e.heading = 90;
            // The route runs along x from -8 to 8 at z 10, straight over the mine at x 0.
            e.patrol = PatrolRoute{{{-8, 0, 10}, {8, 0, 10}}, true, true, 1};
            soldier = SpawnNpc(s, e)->GetComponent<CharacterDamage>();
        },
        {}, false);
    MineExplosion& mine = Spawn<MineExplosion>("Prop/mine", {0, 0, 10});
    // TimeUntil returns -1 on a timeout, so this fails if the mine never goes off, and also if it
    // has already gone off when the wait begins.
    ASSERT_GT(TimeUntil([&] { return mine.detonated; }, 20.0f), 0.0f) << "stepped on";
    EXPECT_TRUE(mine.triggered);
    EXPECT_FALSE(soldier->isDead()) << "the beep comes first";
    Seconds(0.3f);
    EXPECT_TRUE(soldier->isDead());
    EXPECT_EQ(GlobalConstant::totalKill, 1);
}

TEST_F(Explosives, a_shot_mine_explodes_at_once_and_hurts_a_moment_later) {
    Load({}, {}, {2.5f, 0, 0});
    // Enough to outlive the mine's 200 points, so the full damage can be measured: 300 - 200 =
    // 100.
    player->hitPoints = 300;
    MineExplosion& mine = Spawn<MineExplosion>("Prop/mine", {0, 0, 0});
    Frames(1);
    mine.ApplyDamage(1);
    EXPECT_TRUE(mine.audioPlayed) << "the explosion shows at once";
    // The damage has to land between 0.1 s and 0.3 s after the shot; the two checks enclose that
    // moment.
    Seconds(0.1f);
    EXPECT_EQ(player->hitPoints, 300);
    Seconds(0.2f);
    EXPECT_EQ(player->hitPoints, 100) << "the full damage at any distance in reach";
}

TEST_F(Explosives, a_cooked_grenade_keeps_what_is_left_of_its_fuse) {
    Load();
    weapons->StartSelect(kGrenade, true);
    Seconds(1.5f);
    ASSERT_EQ(weapons->currentWeapon, kGrenade);
    Hold("Fire");
    Seconds(1.5f);
    Release("Fire");
    // The projectile is null until the throw happens, which is some time after the release, so the
    // test waits for it before reading its components.
    ASSERT_TRUE(RunUntil([&] { return drawn().projectile != nullptr; }, 1.0f));
    GrenadeObject& fuse = *drawn().projectile->GetComponent<GrenadeObject>();
    ExplosiveObject& blast = *drawn().projectile->GetComponent<ExplosiveObject>();
    EXPECT_NEAR(fuse.fuseTimeAmt, 1.2f, 0.02f);
    // The blast comes after the remaining 1.2 s of fuse plus the explosive's own damageDelay.
    EXPECT_NEAR(TimeUntil([&] { return blast.explosions == 1; }, 3.0f), 1.2f + blast.damageDelay,
                0.05f);
}

TEST_F(Explosives, a_destroyed_helicopter_loses_rotor_and_health_bar_and_is_counted) {
    Load();
    ExplosiveObject& heli = Spawn<ExplosiveObject>("Prop/helicopter", {0, 12, 40});
    Frames(1);
    ASSERT_TRUE(heli.isheli);
    heli.ApplyDamage(heli.hitPoints * 0.5f);
    Seconds(0.5f);
    EXPECT_EQ(GlobalConstant::TargetHelicpterDestroy, 0);
    // hitPoints is read again here, so the hit exceeds whatever the first one left.
    heli.ApplyDamage(heli.hitPoints + 1);
    Seconds(0.5f);
    EXPECT_EQ(GlobalConstant::TargetHelicpterDestroy, 1);
    // The rotor object stays in place with its renderer off, so it can still be reached through
    // uperfan.
    EXPECT_FALSE(heli.uperfan->gameObject().GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(heli.healthbarPannel->activeSelf());
}
