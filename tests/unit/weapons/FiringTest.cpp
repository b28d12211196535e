// Firing: the rate gate at any frame rate, semi-automatic and burst fire, pellets, auto-fire,
// the double gun's alternating animations, the magazine and its readout, and hits on soldiers.
#include "WeaponFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/AmmoText.h"
#include "game/combat/weapons/WeaponEffects.h"
#include "game/mission/content/LevelData.h"

namespace {
constexpr int kPistol = 1, kShotgun = 3, kRifle = 4, kMarksman = 5, kTwin = 8;
}

// HoldFire is the measure most tests here use: it holds the trigger for a time and returns how
// many rounds left the magazine.
class Firing : public WeaponFixture {
  protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        // With this global flag on, a gun could fire by itself at a target in view, and the round
        // counts would no longer follow from the trigger alone.
        GlobalConstant::isAutoFire = false;
    }
    // Rounds the drawn weapon fires while the trigger is held for `seconds`.
    int HoldFire(float seconds, float dt = kFrame) {
        // The result is the drop in bulletsLeft, so a reload during the hold would distort it.
        // Tests that run the magazine dry must empty the reserve first.
        const int before = drawn().bulletsLeft;
        Hold("Fire");
        Seconds(seconds, dt);
        Release("Fire");
        // One more frame lets the weapon see the trigger up, so the next HoldFire counts as a new
        // press.
        Frames(1, dt);
        return before - drawn().bulletsLeft;
    }
    WeaponEffects& effects() { return *weapons->GetComponent<WeaponEffects>(); }
};

TEST_F(Firing, rounds_in_one_second_follow_the_rate_at_any_frame_rate) {
    struct Case {
        int slot;
        float dt;
        int least, most;
    };
    // At 0.097 s per round, shots fall at 0, 0.097 and so on up to 0.97 s, which makes 11. A shot
    // waits for a frame, so 10 is accepted too.
    for (const Case& c : {Case{kRifle, 1.0f / 60, 10, 11}, Case{kRifle, 1.0f / 30, 10, 11},
                          Case{kRifle, 1.0f / 144, 10, 11}, Case{kPistol, 1.0f / 60, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " at " << 1 / c.dt << " fps");
        Load();
        Draw(c.slot);
        // Both guns get the same timing. The pistol's single round then shows that it is
        // semi-automatic, not that it is slow.
        drawn().fireRate = 0.097f;
        drawn().firingPauseMinimumTime = 0.097f;
        const int fired = HoldFire(1.0f, c.dt);
        EXPECT_GE(fired, c.least);
        EXPECT_LE(fired, c.most);
        TearDown();
        SetUp();
    }
}

TEST_F(Firing, a_burst_fires_its_rounds_once_per_press) {
    Load();
    Draw(kRifle);
    Tap("Fire Mode");  // the AR-7 switches between burst and automatic fire
    ASSERT_TRUE(drawn().burstFire);
    // The hold lasts much longer than three rounds need, so a burst that started again by itself
    // would show as more than 3.
    EXPECT_EQ(HoldFire(1.5f), 3);
    EXPECT_EQ(HoldFire(0.5f), 3);
}

TEST_F(Firing, each_shot_casts_projectile_count_rays) {
    // The wall is 12 by 6 m, wide enough to catch the spread. A pellet that missed would leave no
    // impact to count.
    Load({}, [](Scene& s) { Box(s, "Wall", {0, 1.5f, 6}, {12, 6, 1}); });
    for (int slot : {kShotgun, kRifle}) {
        Draw(slot);
        const int pellets = drawn().projectileCount;
        // impacts keeps counting across shots, so one shot is measured as a difference.
        const int before = effects().impacts;
        ASSERT_EQ(HoldFire(0.05f), 1);
        EXPECT_EQ(effects().impacts - before, pellets) << "slot " << slot;
    }
    // The loop compares the gun with its own setting, so it would pass with any pellet count. This
    // line pins the number. The loop variable is out of scope here, so slot is the fixture's
    // method again.
    EXPECT_EQ(slot(kShotgun).projectileCount, 8);
}

TEST_F(Firing, auto_fire_shoots_at_metal_only_while_switched_on) {
    Load({}, [](Scene& s) { Box(s, "Tank", {0, 1.8f, 12}, {4, 3, 1}, "Metal", 0); });
    Draw(kRifle);
    const int full = drawn().bulletsLeft;
    // No trigger is held in this test, so any round that leaves the magazine was fired by
    // auto-fire.
    Seconds(1.0f);
    EXPECT_EQ(drawn().bulletsLeft, full) << "off: no shot without the trigger";
    GlobalConstant::isAutoFire = true;
    Seconds(1.0f);
    EXPECT_GE(full - drawn().bulletsLeft, 9);
    GlobalConstant::isAutoFire = false;
    // Taken after the switch-off, so rounds fired earlier do not count against the last check.
    const int left = drawn().bulletsLeft;
    Seconds(1.0f);
    EXPECT_EQ(drawn().bulletsLeft, left);
}

TEST_F(Firing, the_double_gun_alternates_fire_and_fire2) {
    Load();
    Draw(kTwin);
    Animator* a = drawn().WeaponAnimatorComponent;
    ASSERT_NE(a, nullptr);
    std::vector<std::string> states;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(HoldFire(0.02f), 1);
        // While the animator blends, the current state is still the one being left. The shot's own
        // state is then the next one.
        const AnimatorStateInfo s =
            a->IsInTransition() ? a->GetNextStateInfo() : a->GetCurrentStateInfo();
        states.emplace_back(s.name);
        // The pause lets the gun become ready again; without it the next short hold might give no
        // round.
        Seconds(0.2f);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Fire", "Fire2", "Fire", "Fire2"}));
}

TEST_F(Firing, the_last_round_empties_the_magazine_and_the_readout_shows_it) {
    Load();
    Draw(kRifle);
    drawn().ammo = 0;  // no reserve: the empty magazine stays empty
    EXPECT_EQ(HoldFire(4.0f), 30);
    EXPECT_EQ(drawn().bulletsLeft, 0);
    EXPECT_EQ(HoldFire(1.0f), 0);
    std::vector<AmmoText*> texts;
    scene->FindObjectsOfType(texts);
    // Two readouts exist, and both must follow the drawn weapon after the switch as well as the
    // empty magazine.
    ASSERT_EQ(texts.size(), 2u);
    for (AmmoText* t : texts) EXPECT_EQ(t->text->text, "Ammo : 0 / 0");
    Draw(kPistol);
    Frames(2);
    for (AmmoText* t : texts) EXPECT_EQ(t->text->text, "Ammo : 12 / 108");
}

TEST_F(Firing, a_hit_on_a_body_part_hurts_its_soldier_and_a_dead_one_takes_nothing) {
    CharacterDamage* npc = nullptr;
    Load({}, [&](Scene& s) {
        // A partner standing still: it does not shoot back and spoil the aim.
        PartnerPlacement p;
        p.position = {0, 0, 12};
        p.heading = 180;
        // With both kinds of following off, the partner stays 12 m ahead, on the line of fire.
        p.followPlayer = p.followOnUse = false;
        npc = SpawnNpc(s, p)->GetComponent<CharacterDamage>();
    });
    Draw(kMarksman);
    // Aim at the chest: the camera looks along +Z from 1.89 m.
    player->MouseLookComponent->SetView(0.0f, -2.0f);
    Frames(2);
    const float before = npc->hitPoints;
    ASSERT_EQ(HoldFire(0.05f), 1);
    EXPECT_LT(npc->hitPoints, before);
    EXPECT_GT(player->hitTime, 0.0f) << "the hit marker was shown";
    // The loop ends at death or after six more shots, so a gun that does no harm fails the
    // assertion below and does not hang the test.
    for (int shots = 0; !npc->isDead() && shots < 6; ++shots) {
        Seconds(1.2f);
        HoldFire(0.05f);
    }
    ASSERT_TRUE(npc->isDead());
    // Kept after death: one more shot at the body must leave this value exactly as it is.
    const float dead = npc->hitPoints;
    Seconds(1.2f);
    HoldFire(0.05f);
    EXPECT_EQ(npc->hitPoints, dead);
}

TEST_F(Firing, the_scope_narrows_the_view_and_the_weapon_camera_keeps_a_usable_one) {
    Load();
    Draw(kMarksman);
    Camera* main = player->mainCamTransform->gameObject().GetComponent<Camera>();
    // The player holds the sights as a more general type, and the cast is needed to reach
    // weaponCamera and defaultFov.
    auto* sights = dynamic_cast<Ironsights*>(player->IronsightsComponent);
    ASSERT_NE(sights, nullptr);
    Camera* weaponCam = sights->weaponCamera;
    ASSERT_NE(weaponCam, nullptr);
    Hold("Zoom");
    // The view moves toward its target over time, so it is compared only after a second.
    Seconds(1.0f);
    EXPECT_TRUE(player->zoomed);
    EXPECT_NEAR(main->fieldOfView, drawn().zoomFOV, 0.5f);
    // The main camera takes the scope's narrow angle, but the weapon camera must not go below 20
    // degrees.
    EXPECT_GE(weaponCam->fieldOfView, 20.0f);
    Release("Zoom");  // a long hold ends the zoom on release
    Seconds(1.0f);
    EXPECT_FALSE(player->zoomed);
    EXPECT_NEAR(main->fieldOfView, sights->defaultFov, 0.5f);
}
