// Damage, healing, pain feedback, blocking and the health readout of the player rig.
#include <limits>

#include "PlayerFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/combat/player/HealthPickup.h"
#include "game/combat/player/HealthText.h"
#include "game/combat/player/MeterText.h"

namespace {
class Health : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Load();
        Seconds(0.5f);
    }
    // An object standing `metres` in front of the player (or behind, when negative).
    Transform& AttackerAt(float metres) {
        // Each call adds another object to the active scene, so a loop that calls this leaves one
        // attacker per case. The returned reference holds until the object is destroyed or the
        // scene goes.
        GameObject& a = SceneManager::Get().active()->CreateGameObject("Attacker");
        a.transform().SetPosition(player->transform().position() +
                                  player->transform().forward() * metres);
        return a.transform();
    }
    // A running count that is not reset here, so tests compare it with a value taken before the
    // hit.
    uint64_t starts() const { return AudioSource::startCount(); }
};

// The flag is raised per hit, not once on crossing the limit: 35 - 10 = 25 raises it, and after it
// is cleared 25 - 1 = 24 raises it again. The invulnerable hit leaves 24 in place and still raises
// it.
TEST_F(Health, every_hit_that_leaves_30_or_less_raises_near_death_even_when_invulnerable) {
    player->hitPoints = 35;
    player->ApplyDamage(10);
    EXPECT_FLOAT_EQ(player->hitPoints, 25);
    EXPECT_TRUE(GlobalConstant::isNearToDie);

    GlobalConstant::isNearToDie = false;  // the mission side acts on it and clears it
    player->ApplyDamage(1);
    EXPECT_TRUE(GlobalConstant::isNearToDie);

    GlobalConstant::isNearToDie = false;
    player->invulnerable = true;
    player->ApplyDamage(5);
    EXPECT_FLOAT_EQ(player->hitPoints, 24);
    EXPECT_TRUE(GlobalConstant::isNearToDie);
}

TEST_F(Health, the_rig_starts_at_full_health) {
    EXPECT_FLOAT_EQ(player->maximumHitPoints, 200);
    EXPECT_FLOAT_EQ(player->hitPoints, player->maximumHitPoints);
}

TEST_F(Health, invulnerable_hit_keeps_health_but_plays_pain_flash_and_kick) {
    player->invulnerable = true;
    const glm::quat before = player->mainCamTransform->localRotation();
    const uint64_t sounds = starts();
    player->ApplyDamage(20);
    EXPECT_FLOAT_EQ(player->hitPoints, 200);
    EXPECT_EQ(starts(), sounds + 1);
    EXPECT_EQ(AudioSource::lastStartedClip(), "player_pain_1");
    EXPECT_TRUE(player->painFadeObj->activeSelf());
    EXPECT_FLOAT_EQ(player->lastKickBlend, 0.15f);
    EXPECT_GT(Quat::Angle(before, player->mainCamTransform->localRotation()), 1.0f);
}

// A heal stops at the maximum, so 150 + 300 gives 200. Being dead starts above zero: 0.5 hit
// points already get nothing from a heal, just like -3.
TEST_F(Health, healing_caps_at_the_maximum_and_never_reaches_the_dead) {
    struct Case {
        float before, heal, after;
    };
    for (Case c :
         {Case{150, 300, 200}, Case{0.5f, 300, 0.5f}, Case{100, 50, 150}, Case{-3, 300, -3}}) {
        player->hitPoints = c.before;
        player->HealPlayer(c.heal, false);
        EXPECT_FLOAT_EQ(player->hitPoints, c.after) << "from " << c.before << " healing " << c.heal;
    }
}

TEST_F(Health, a_negative_heal_hurts_through_the_damage_path_unless_from_hunger) {
    player->hitPoints = 100;
    player->HealPlayer(-10, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 90);
    EXPECT_TRUE(player->painFadeObj->activeSelf());
    // The second argument marks the loss as coming from hunger. The points still go down by the
    // full 10, from 90 to 80.
    player->HealPlayer(-10, true);
    EXPECT_FLOAT_EQ(player->hitPoints, 80);
}

// Two limits choose the clip. A hit of 31 is heavy and one of 30 is not. For light hits the health
// decides: 44 - 5 leaves 39 and plays the big sound, 45 - 5 leaves 40 and plays the small one.
TEST_F(Health, pain_sound_is_big_for_heavy_hits_or_low_health) {
    struct Case {
        float before, damage;
        const char* clip;
    };
    for (Case c : {Case{100, 31, "player_pain_3"}, Case{100, 30, "player_pain_1"},
                   Case{100, 5, "player_pain_1"}, Case{44, 5, "player_pain_3"},
                   Case{45, 5, "player_pain_1"}}) {
        player->hitPoints = c.before;
        // Puts the last hit before time zero, so the pain window of the previous case cannot
        // swallow this sound.
        player->gotHitTimer = -1;
        player->ApplyDamage(c.damage);
        EXPECT_EQ(AudioSource::lastStartedClip(), c.clip)
            << c.damage << " damage from " << c.before << " hit points";
    }
}

TEST_F(Health, hits_inside_the_pain_window_play_one_pain_sound) {
    const uint64_t sounds = starts();
    player->ApplyDamage(5);
    // 0.2 s is inside even the shortest window. The later 0.6 s brings the total to 0.8 s, past
    // the longest one of 0.75 s, so the random length of the window cannot change the result.
    Seconds(0.2f);
    player->ApplyDamage(5);
    EXPECT_EQ(starts(), sounds + 1);
    Seconds(0.6f);  // the window is 0.5 to 0.75 s
    player->ApplyDamage(5);
    EXPECT_EQ(starts(), sounds + 2);
}

// A block with a share of 0.75 lets a quarter through, so 40 damage costs 10. A shot passes in
// full while only melee is blocked, and so does a blow from behind, even a melee one.
TEST_F(Health, a_block_takes_its_share_shows_no_flash_and_kicks_gently) {
    struct Case {
        bool melee, onlyMelee;
        float attackerAt;  // metres ahead (negative: behind)
        float loss;
    };
    WeaponBehavior& w = hands();
    w.zoomIsBlock = true;
    w.blockDefenseAmt = 0.75f;
    w.hitCancelsBlock = false;
    for (Case c : {Case{true, true, 3, 10}, Case{false, true, 3, 40}, Case{false, false, 3, 10},
                   Case{true, false, -3, 40}}) {
        w.onlyBlockMelee = c.onlyMelee;
        player->hitPoints = 150;
        // The zoom raises the block, so it is set before each hit. The flash is switched off as
        // well, because an unblocked case leaves it on for the next one.
        player->zoomed = true;
        player->painFadeObj->SetActive(false);
        player->ApplyDamage(40, &AttackerAt(c.attackerAt), c.melee);
        const bool blocked = c.loss < 40;
        EXPECT_FLOAT_EQ(150 - player->hitPoints, c.loss)
            << (c.melee ? "melee" : "shot") << " from " << c.attackerAt << " m";
        EXPECT_EQ(player->painFadeObj->activeSelf(), !blocked);
        if (blocked) {
            EXPECT_FLOAT_EQ(player->lastKickBlend, 0.025f);
        }
        EXPECT_FALSE(player->blockState);  // the hit ends the block's state, not the zoom
        EXPECT_TRUE(player->zoomed);
    }
}

// Halves go to the even neighbour: 12.5 shows 12 and 13.5 shows 14. So 0.5 shows 0 although there
// is still half a point left.
TEST_F(Health, readout_rounds_halves_to_even) {
    struct Case {
        float hp, shown;
    };
    for (Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{12.4f, 12}, Case{0.5f, 0}}) {
        // Starts 10 too high so that the hit lands exactly on the wanted value. No frame runs
        // before the readouts are compared, so ApplyDamage itself has to refresh them.
        player->hitPoints = c.hp + 10;
        player->ApplyDamage(10);
        for (HealthText* t : player->healthTexts) EXPECT_FLOAT_EQ(t->healthGui, c.shown) << c.hp;
    }
    // The last case left 0.5 points, shown as 0. Unlike the number, the image is read after a
    // frame.
    Frames(1);
    EXPECT_FLOAT_EQ(player->healthTexts[0]->healthImage->fillAmount, 0.0f);
}

TEST_F(Health, a_hit_on_the_dead_only_clamps_and_shows_no_arrow) {
    IndicatorDamage* arrow = IndicatorDamage::instance();
    ASSERT_NE(arrow, nullptr);
    // 0.7 is above zero but counts as dead. The hit would give -9.3, which is clamped to 0 because
    // values under zero are not to be shown.
    player->hitPoints = 0.7f;
    player->showHpUnderZero = false;
    player->ApplyDamage(10, &AttackerAt(5));
    EXPECT_FLOAT_EQ(player->hitPoints, 0);
    Frames(2);
    EXPECT_EQ(arrow->otherTransform, nullptr);
    EXPECT_FALSE(arrow->indicator->activeSelf());
}

TEST_F(Health, the_arrow_points_at_the_attacker_for_two_seconds) {
    IndicatorDamage* arrow = IndicatorDamage::instance();
    GameObject& a = SceneManager::Get().active()->CreateGameObject("Right");
    // The player faces +Z, so an offset along +X is on the right and the expected angle is 90.
    a.transform().SetPosition(player->transform().position() + glm::vec3(5, 0, 0));
    player->ApplyDamage(1, &a.transform());
    Frames(2);
    EXPECT_TRUE(arrow->indicator->activeSelf());
    EXPECT_NEAR(arrow->angle, 90.0f, 0.5f);
    Seconds(2.1f);
    EXPECT_FALSE(arrow->indicator->activeSelf());
    // An attacker that goes away is forgotten rather than left dangling.
    SceneManager::Get().active()->Destroy(a);
    Frames(2);
    EXPECT_EQ(arrow->otherTransform, nullptr);
}

TEST_F(Health, a_tap_of_use_on_a_kit_picks_it_up_and_a_long_hold_does_not) {
    Scene& scene = *SceneManager::Get().active();
    const glm::vec3 eye = player->mainCamTransform->position();
    GameObject& kit = Box(scene, "Kit", eye + glm::vec3(0, 0, 1.2f), {0.3f, 0.3f, 0.3f});
    kit.AddComponent<HealthPickup>().healthToAdd = 25;
    Frames(2);
    // Box gave the kit the tag "Untagged", so "Usable" shows that the pickup component set the tag
    // itself.
    EXPECT_EQ(kit.tag(), "Usable");
    player->hitPoints = 50;

    // Holding for 0.6 s is too long to count as a tap, so the kit stays. The later Tap lasts one
    // frame and adds 25 to the 50 points.
    Hold("Use");
    Seconds(0.6f);
    Release("Use");
    Frames(3);
    EXPECT_FLOAT_EQ(player->hitPoints, 50);

    Tap("Use");
    Frames(2);
    EXPECT_FLOAT_EQ(player->hitPoints, 75);
    EXPECT_EQ(scene.Find("Kit"), nullptr);
}

// The hit leaves 50 of 200 points. Nothing is healed after 6.5 s, healing has begun by 7.5 s, and
// by 10 s it has stopped at about 100. The upper check of 101 shows that it does not go on to the
// maximum.
TEST_F(Health, regeneration_waits_then_heals_up_to_its_limit) {
    player->regenerateHealth = true;
    player->ApplyDamage(150);
    Seconds(6.5f);
    EXPECT_FLOAT_EQ(player->hitPoints, 50);
    Seconds(1.0f);
    EXPECT_GT(player->hitPoints, 50);
    Seconds(2.5f);
    EXPECT_GE(player->hitPoints, 100);
    EXPECT_LT(player->hitPoints, 101);
}

TEST_F(Health, a_full_hunger_meter_starves_every_interval) {
    player->usePlayerHunger = true;
    player->hungerPoints = 99;
    // Both timers start from now, so the waits below are measured from this point and not from the
    // loading of the level.
    player->lastHungerTime = static_cast<float>(Time::time);
    player->lastStarveTime = static_cast<float>(Time::time);
    Seconds(7.2f);
    EXPECT_FLOAT_EQ(player->hungerPoints, 100);
    EXPECT_TRUE(player->hungerTexts[0]->gameObject().activeSelf());
    // Health is read after the meter has filled, so the next 3.1 s cover exactly one loss of 5.
    const float hp = player->hitPoints;
    Seconds(3.1f);
    EXPECT_FLOAT_EQ(player->hitPoints, hp - 5);
}

// Bullet time and sprint end inside ApplyDamage, as no frame runs before those checks. The view,
// the lower capsule and the death sound are checked after a second of frames.
TEST_F(Health, death_stops_the_body_and_the_view) {
    player->bulletTimeActive = true;
    player->ApplyDamage(250);
    EXPECT_LT(player->hitPoints, 1);
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_TRUE(walker->cancelSprint);
    Seconds(1.0f);
    EXPECT_FALSE(look->enabled());
    EXPECT_NEAR(walker->capsuleHeight(), walker->crouchingCapsuleHeight / 1.15f, 1e-4);
    EXPECT_EQ(AudioSource::lastStartedClip(), "player_death");
}

// Refused amounts must leave health, hunger and thirst alone. A finite negative heal is not among
// them, since it is a valid way to hurt, but -inf is.
TEST_F(Health, amounts_that_are_not_finite_or_negative_damage_are_refused_with_a_line) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> apply;
        const char* line;
    } cases[] = {
        {"NaN damage", [&] { player->ApplyDamage(nan); }, "FPSPlayer: damage of nan hit points"},
        {"infinite damage", [&] { player->ApplyDamage(inf); }, "damage of inf hit points"},
        {"negative damage", [&] { player->ApplyDamage(-1000); }, "damage of -1000 hit points"},
        {"NaN healing", [&] { player->HealPlayer(nan); }, "healing of nan hit points"},
        {"NaN hunger healing", [&] { player->HealPlayer(nan, true); }, "healing of nan"},
        {"-inf healing", [&] { player->HealPlayer(-inf); }, "healing of -inf hit points"},
        {"NaN hunger", [&] { player->UpdateHunger(nan); }, "hunger change of nan"},
        {"inf thirst", [&] { player->UpdateThirst(inf); }, "thirst change of inf"},
    };
    for (const Case& c : cases) {
        player->hitPoints = 100;
        player->hungerPoints = player->thirstPoints = 10;
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        Log::Capture capture;
        c.apply();
        EXPECT_TRUE(capture.Contains(c.line)) << c.what;
        // NaN compares unequal to everything, so these checks also catch a value that has turned
        // into NaN.
        EXPECT_FLOAT_EQ(player->hitPoints, 100) << c.what;
        EXPECT_FLOAT_EQ(player->hungerPoints, 10) << c.what;
        EXPECT_FLOAT_EQ(player->thirstPoints, 10) << c.what;
    }
    player->ApplyDamage(0);  // a harmless hit (a short fall) is still a hit
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
}
}  // namespace
