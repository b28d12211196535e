// What hits look and sound like: surfaces by tag, impact volumes, bullet marks on what was hit
// (moving with it, capped, faded and returned), tracers per side and bubbles under water.
#include "WeaponFixture.h"
#include "engine/core/Console.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Decal.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/weapons/FadeOutDecals.h"
#include "game/combat/weapons/WeaponEffects.h"

namespace {
constexpr int kPistol = 1, kShotgun = 3, kRifle = 4;

// Adds two shortcuts to the weapon fixture: fx() reaches the live WeaponEffects, and HitOn builds
// a hit by hand. With them a test can call ImpactEffects, BulletMarks or BulletTracers directly
// and then read the fields these calls leave behind, with no gun fired or aimed.
class Effects : public WeaponFixture {
  protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        // The flag is global. With it on, a drawn gun can fire without the trigger, which would
        // add impacts and marks to the ones counted here.
        GlobalConstant::isAutoFire = false;
    }
    WeaponEffects& fx() { return *weapons->GetComponent<WeaponEffects>(); }
    // A hit on the middle of the face of `box` toward the player.
    static RaycastHit HitOn(GameObject& box, glm::vec3 point, glm::vec3 normal = {0, 0, -1}) {
        // The default normal of -Z belongs to the face toward the player, because the boxes stand
        // at positive z. A box at z 5 that is 1 deep has that face at z 4.5.
        RaycastHit hit;
        hit.gameObject = &box;
        hit.transform = &box.transform();
        hit.collider = box.GetComponent<Collider>();
        hit.point = point;
        hit.normal = normal;
        return hit;
    }
    // A missing clip becomes a readable name, so a wrong surface fails with a message instead of
    // dereferencing null.
    static std::string Clip(const AudioClipPtr& c) { return c ? c->name() : "(none)"; }
    // Returns null when no mark under the object is live, so callers first assert either the
    // result or the number of live marks.
    FadeOutDecals* FirstLiveMark(GameObject& on) {
        for (FadeOutDecals* m : on.GetComponentsInChildren<FadeOutDecals>())
            if (m->live()) return m;
        return nullptr;
    }
};

TEST_F(Effects, surfaces_by_tag_choose_the_effect_the_aim_and_the_sound) {
    Load({}, [](Scene& s) {
        Box(s, "Plain", {-4, 1, 8}, {2, 2, 1});
        Box(s, "Body", {0, 1, 8}, {1, 2, 1}, "Enemy");
        Box(s, "Rock", {4, 1, 8}, {2, 2, 1}, "Stone");
        Box(s, "Pond", {8, 1, 8}, {2, 2, 1}, "Water");
    });
    struct Case {
        const char* box;
        // A pointer to member names the expected field without needing an object. It is resolved
        // through fx() inside the loop, once the scene is loaded.
        GameObject* WeaponEffects::*effect;
        bool rotated;
        // These are sets of accepted names: a shot on the plain box may give either of two clips,
        // and the test must pass with both.
        std::vector<std::string> shot, blow;  // clips that may sound for a shot and a blow
    } cases[] = {
        {"Plain",
         &WeaponEffects::metalImpact,
         false,
         {"impact_Dirt", "impact_default"},
         {"melee_hit_default"}},
        {"Body", &WeaponEffects::fleshImpact, false, {"impact_Flesh"}, {"melee_hit_Flesh"}},
        {"Rock", &WeaponEffects::stoneImpact, true, {"impact_Stone"}, {"melee_hit_Stone"}},
        {"Pond", &WeaponEffects::waterImpact, false, {"impact_Water"}, {"impact_Water"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        GameObject& box = *scene->Find(c.box);
        Collider* col = box.GetComponent<Collider>();
        // The boxes are 1 deep and centred at z 8, so stepping back half a metre puts the point on
        // the near face at 7.5.
        const glm::vec3 at = box.transform().position() - glm::vec3(0, 0, 0.5f);
        // The same point is struck twice, first as a shot and then, with the fourth argument true,
        // as a blow. The fields are overwritten by each call, so the shot has to be checked before
        // the blow is made.
        fx().ImpactEffects(col, at, false, false, {0, 0, -1});
        EXPECT_EQ(fx().impactObj, fx().*c.effect);
        EXPECT_EQ(fx().rotateParticle, c.rotated);
        EXPECT_NE(std::find(c.shot.begin(), c.shot.end(), Clip(fx().hitSound)), c.shot.end())
            << Clip(fx().hitSound);
        // The comparison is exact: the effect object is put on the hit point itself, with no
        // offset along the normal.
        EXPECT_EQ(Vec3::Distance(fx().impactObj->transform().position(), at), 0.0f);
        fx().ImpactEffects(col, at, false, true, {0, 0, -1});
        EXPECT_NE(std::find(c.blow.begin(), c.blow.end(), Clip(fx().hitSound)), c.blow.end())
            << Clip(fx().hitSound);
    }
    // Re-aimed particles fly out along the normal.
    GameObject& rock = *scene->Find("Rock");
    // The rock is used because stone is the one case in the table that expects rotateParticle. Its
    // normal is -Z, so a particle that follows it has a negative z velocity.
    fx().ImpactEffects(rock.GetComponent<Collider>(), {4, 1, 7.5f}, false, false, {0, 0, -1});
    ParticleSystem* burst = fx().partSys;
    ASSERT_NE(burst, nullptr);
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // emitted.
    ASSERT_GT(burst->particleCount(), 0);
    EXPECT_LT(burst->particles().back().velocity.z, 0.0f);
}

TEST_F(Effects, pellets_sound_at_a_fifth_automatic_fire_at_0_8_and_single_shots_in_full) {
    Load({}, [](Scene& s) { Box(s, "Wall", {0, 1.5f, 6}, {12, 6, 1}); });
    Collider* wall = scene->Find("Wall")->GetComponent<Collider>();
    // The volume depends on the drawn weapon and on who fired. The last row keeps the shotgun in
    // the player's hands but marks the shot as an NPC's, and the volume goes from 0.2 back to 1.
    struct Case {
        int slot;
        bool npc;
        float volume;
    } cases[] = {{kShotgun, false, 0.2f},
                 {kRifle, false, 0.8f},
                 {kPistol, false, 1.0f},
                 {kShotgun, true, 1.0f}};
    for (const Case& c : cases) {
        // The weapon must be drawn before the call, since ImpactEffects is not told which gun
        // fired.
        Draw(c.slot);
        fx().ImpactEffects(wall, {0, 1.5f, 5.5f}, c.npc, false, {0, 0, -1});
        EXPECT_FLOAT_EQ(fx().hitVolume, c.volume) << "slot " << c.slot << " npc " << c.npc;
    }
}

TEST_F(Effects, a_shot_marks_the_wall_it_hits_and_the_mark_moves_with_it) {
    Load({}, [](Scene& s) {
        GameObject& wall = Box(s, "Wall", {0, 1.5f, 6}, {12, 6, 1}, "Wood");
        wall.transform().SetLocalScale({1.0f, 1.0f, 2.0f});  // stretched: the mark keeps its shape
    });
    GameObject& wall = *scene->Find("Wall");
    Draw(kPistol);
    Hold("Fire");
    Frames(2);
    Release("Fire");
    Frames(2);
    // Two frames of trigger give one pistol round, so exactly one mark is expected. More would
    // mean a repeated shot or a doubled mark.
    ASSERT_EQ(fx().liveMarks(), 1);
    EXPECT_EQ(Console::Get().GetVar("effects.marks").value_or(""), "1");
    FadeOutDecals* mark = FirstLiveMark(wall);
    ASSERT_NE(mark, nullptr);
    // The link to the wall goes through parentObjTransform, which is the wall's direct child. This
    // is what carries the mark along when the wall moves below.
    EXPECT_EQ(mark->parentObjTransform->parent(), &wall.transform());
    EXPECT_NE(std::find(fx().woodMarksID.begin(), fx().woodMarksID.end(), fx().markObjID),
              fx().woodMarksID.end());
    const glm::vec3 on = mark->transform().position();
    // The stretched wall is 2 deep, so its near face is at 6 - 1 = 5. The mark sits 0.025 in front
    // of it, at 4.975, which keeps it clear of the surface.
    EXPECT_NEAR(on.z, 6.0f - 1.0f + 0.025f * -1.0f, 0.05f);  // on the face toward the player
    const glm::vec3 up = mark->transform().up();
    EXPECT_NEAR(up.z, -1.0f, 1e-3f);  // the mark's up is the hit normal
    // Its world size stays that of the picture, not stretched with the wall.
    const glm::vec3 size = mark->transform().lossyScale();
    // The wall is twice as long in z. A mark that inherited this would have z = 2x, a difference
    // of x, which is over the allowed 0.5x.
    EXPECT_NEAR(size.x, size.z, 0.5f * size.x);
    wall.transform().SetPosition(wall.transform().position() + glm::vec3(3, 0, 0));
    EXPECT_NEAR(mark->transform().position().x, on.x + 3.0f, 1e-3f);
}

TEST_F(Effects, no_marks_on_bodies_water_pick_ups_or_usables) {
    Load({}, [](Scene& s) {
        // This box is untagged, so its layer, 13, is the one thing that can keep marks off it. The
        // other four are told apart by tag.
        Box(s, "Part", {0, 1, 5}, {1, 1, 1}, "Untagged", 13);
        Box(s, "Pond", {2, 1, 5}, {1, 1, 1}, "Water");
        Box(s, "Kit", {4, 1, 5}, {1, 1, 1}, "PickUp");
        Box(s, "Door", {6, 1, 5}, {1, 1, 1}, "Usable");
        Box(s, "Skin", {8, 1, 5}, {1, 1, 1}, "Flesh");
    });
    for (const char* name : {"Part", "Pond", "Kit", "Door", "Skin"}) {
        GameObject& box = *scene->Find(name);
        fx().BulletMarks(HitOn(box, box.transform().position() - glm::vec3(0, 0, 0.5f)), false);
        // The count is never reset between boxes, so one wrong mark also fails the boxes after it.
        // Look at the first name reported.
        EXPECT_EQ(fx().liveMarks(), 0) << name;
    }
    // A hit with no object set must be ignored, not dereferenced.
    RaycastHit none;
    fx().BulletMarks(none, false);
    EXPECT_EQ(fx().liveMarks(), 0);
}

TEST_F(Effects, a_blow_on_stone_leaves_a_dirt_scrape) {
    Load({}, [](Scene& s) { Box(s, "Rock", {0, 1, 5}, {2, 2, 1}, "Stone"); });
    GameObject& rock = *scene->Find("Rock");
    // The second argument makes this a blow, which has mark lists of its own. markObjID holds the
    // choice of the latest call, so it is read right after it.
    fx().BulletMarks(HitOn(rock, {0, 1, 4.5f}), true);
    EXPECT_NE(std::find(fx().dirtMarksMeleeID.begin(), fx().dirtMarksMeleeID.end(), fx().markObjID),
              fx().dirtMarksMeleeID.end());
    EXPECT_EQ(fx().liveMarks(), 1);
}

TEST_F(Effects, marks_are_capped_then_fade_after_ten_seconds_and_return_at_twenty) {
    Load({}, [](Scene& s) { Box(s, "Wall", {0, 1.5f, 6}, {12, 6, 1}); });
    GameObject& wall = *scene->Find("Wall");
    // The cap is lowered before the first mark, so eight hits are enough to pass it.
    fx().maxMarks = 5;
    // The hits land a metre apart, from x -4 to 3, inside the wall's span of -6 to 6, so none is
    // lost by missing the wall.
    for (int i = 0; i < 8; ++i) fx().BulletMarks(HitOn(wall, {-4.0f + i, 1.5f, 5.5f}), false);
    EXPECT_EQ(fx().liveMarks(), 5);
    // Passing true counts inactive marks as well: the three over the cap must not be left hidden
    // under the wall.
    EXPECT_EQ(wall.GetComponentsInChildren<FadeOutDecals>(true).size(), 5u);
    FadeOutDecals* mark = FirstLiveMark(wall);
    ASSERT_NE(mark, nullptr);
    Decal* decal = mark->GetComponent<Decal>();
    ASSERT_NE(decal, nullptr);
    // The waits add up from the moment the marks were made: full at 9.9 s, partly faded at 10.5 s,
    // invisible at 11.1 s and gone from the wall at 20.1 s. Changing one wait moves the later
    // checks.
    Seconds(9.9f);
    EXPECT_FLOAT_EQ(decal->alpha(), 1.0f);
    Seconds(0.6f);
    EXPECT_GT(decal->alpha(), 0.2f);
    EXPECT_LT(decal->alpha(), 0.8f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(decal->alpha(), 0.0f);
    EXPECT_EQ(fx().liveMarks(), 5);  // faded, still hanging until the pool takes it back
    Seconds(9.0f);
    EXPECT_EQ(fx().liveMarks(), 0);
    EXPECT_EQ(wall.GetComponentsInChildren<FadeOutDecals>(true).size(), 0u);
    // Handed out again, a mark is fully visible.
    fx().BulletMarks(HitOn(wall, {0, 1.5f, 5.5f}), false);
    // FirstLiveMark gives null without a live mark, so the next line relies on this assertion.
    ASSERT_EQ(fx().liveMarks(), 1);
    EXPECT_FLOAT_EQ(FirstLiveMark(wall)->GetComponent<Decal>()->alpha(), 1.0f);
}

TEST_F(Effects, tracers_come_from_each_side_s_own_system_and_bubbles_under_water) {
    Load();
    ParticleSystem& mine = *fx().playerTracerParticles;
    ParticleSystem& theirs = *fx().npcTracerParticles;
    // If both sides shared one system, the separate counts below would prove nothing.
    ASSERT_NE(&mine, &theirs);
    const glm::vec3 dir{0, 0, 1};
    fx().BulletTracers(dir, {0, 1.5f, 0}, 0.5f, 0.0f, true);
    EXPECT_EQ(mine.particleCount(), 1);
    EXPECT_EQ(theirs.particleCount(), 0);
    EXPECT_NEAR(mine.particles().back().velocity.z, mine.startSpeed, 1e-3f);
    // The third argument is the distance along the direction from the start: 0 + 0.5 = 0.5 here,
    // and 10 - 3 = 7 for the soldier's tracer.
    EXPECT_NEAR(mine.particles().back().position.z, 0.5f, 1e-3f);
    fx().BulletTracers(dir, {0, 1.5f, 10}, -3.0f, 0.0f, false);  // a soldier's, 3 m behind
    EXPECT_EQ(theirs.particleCount(), 1);
    EXPECT_NEAR(theirs.particles().back().position.z, 7.0f, 1e-3f);
    // This count takes both sides together, one tracer each.
    EXPECT_EQ(Console::Get().GetVar("effects.tracers").value_or(""), "2");

    // holdingBreath stands in for being under water, so the scene needs no pool.
    fx().FPSWalkerComponent->holdingBreath = true;
    // Bubbles are compared with the count before the shot, since the system need not start empty.
    const int bubbles = fx().bubbleParticles->particleCount();
    fx().BulletTracers(dir, {0, 1.5f, 0}, 0.5f, 1.0f, true);
    EXPECT_GT(fx().bubbleParticles->particleCount(), bubbles);
    EXPECT_EQ(mine.particleCount(), 1);  // no tracer under water
}
}  // namespace
