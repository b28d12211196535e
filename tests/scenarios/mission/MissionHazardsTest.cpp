// The props and hazards placed in a level, in the real mission scene: the death check and the
// low-health warning, the kill notice, chests, deep water, shelling, helicopter drops,
// paratroopers, the partner zone and the trigger that arms another.
#include <algorithm>
#include <set>

#include "MissionFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/npc/VexObjectPool.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/mission/EdgeClimbTriggerActivate.h"
#include "game/mission/HeliGenObj.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/ParachuteController.h"
#include "game/mission/RandomExplosion.h"
#include "game/mission/WarnigController.h"

namespace {
// Level 3 of the yard: one far rifleman (so the mission runs on), a chest, a pool of deep water,
// shelling at three points, a partner who does not follow, and a zone that makes him follow.
constexpr const char* kHazards = R"(,
 "enemies": [{"kind": "rifleman", "faction": 2, "position": [40, 0, 40], "heading": 180}],
 "partners": [{"position": [15, 0, -25], "followPlayer": false, "followOnUse": false}],
 "props": [
  {"type": "coin_chest", "position": [6, 0, -20]},
  {"type": "water", "position": [-12, 0.5, -20], "size": [4, 1, 4]},
  {"type": "random_explosion", "minPo": [[-30, 0, -40], [-20, 0, -40], [-10, 0, -40]]},
  {"type": "partner_follow_zone", "position": [15, 1.25, -5], "size": [4, 2.5, 4]}])";

// Puts the player, soldiers or a helicopter into contact with the props of a level and checks what
// the mission does about it. The tests start level 1 or the extra level 3, move things by teleport
// or by setting a transform, and run a few frames so that the contact is noticed. Outcomes are
// read from the warning controller, the shell pool, GlobalConstant and the objects themselves.
// Some tests build their own objects in the running scene, such as an awning, a drop zone or a
// pair of triggers.
class MissionHazardsTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        UseYard();
        std::ofstream(folder_ / "content" / "levels" / "level_03.json")
            << YardLevel(3, 1, 0, kHazards);
        // Level 3 is written after UseYard has loaded the first three, so the catalog has to be
        // read again before it can be played.
        MissionContent::Reload();
        ASSERT_EQ(MissionContent::Catalog().count(), 4) << "the hazard level must load";
    }
    // Looked up again at each call, so the result belongs to the current scene. The search result
    // is dereferenced unchecked, which needs a mission to be running.
    WarnigController& warnings() { return *scene().FindObjectOfType<WarnigController>(); }
    FPSPlayer& player() { return *scene().FindObjectOfType<FPSPlayer>(); }
    // Only moves the player. Callers run some frames afterwards so that triggers at the new place
    // can respond.
    void Teleport(const glm::vec3& feet) {
        Run("teleport " + std::to_string(feet.x) + " " + std::to_string(feet.y) + " " +
            std::to_string(feet.z));
    }
    // Returned by reference, so nextActive and the pooled copies are read live and a test can see
    // a shell being taken from one frame to the next.
    MultiDimensionalPool& shells() {
        return VexObjectPool::instance->objRegistry[RandomExplosion::kPoolEntry];
    }
};

TEST_F(MissionHazardsTest, the_warning_shows_at_100_hit_points_and_the_loss_comes_below_1) {
    struct Case {
        float hitPoints;
        bool warning;
        bool lost;
    };
    Play(1);
    EXPECT_FLOAT_EQ(player().hitPoints, 200) << "a mission opens at full health";
    EXPECT_FALSE(Shown(warnings().wariningPannel));
    // The warning is a glow along the edges with its words; the middle of the view stays clear.
    GameObject& panel = *warnings().wariningPannel;
    EXPECT_EQ(panel.GetComponent<Image>(), nullptr) << "nothing is drawn over the whole view";
    int bands = 0;
    for (Image* band : panel.GetComponentsInChildren<Image>(true)) {
        if (&band->gameObject() == &panel) continue;
        const RectTransform& r = *band->GetComponent<RectTransform>();
        // When both anchors meet on an axis, sizeDelta is the real size on that axis. A band
        // therefore counts as lying along an edge if it is at most 100 thick in one direction,
        // however far it stretches in the other.
        const bool alongAnEdge = (r.anchorMin.x == r.anchorMax.x && r.sizeDelta.x <= 100) ||
                                 (r.anchorMin.y == r.anchorMax.y && r.sizeDelta.y <= 100);
        EXPECT_TRUE(alongAnEdge) << band->gameObject().name();
        ++bands;
    }
    EXPECT_GE(bands, 4);
    bool words = false;
    for (Text* t : panel.GetComponentsInChildren<Text>(true)) words |= t->text == "LOW HEALTH";
    EXPECT_TRUE(words);
    // The rows go down through both limits: 101 gives no warning, 100 does, 1 is still alive and
    // 0.5 is lost. The losing row must stay last, as nothing in the loop clears isGameOver.
    for (const Case& c : {Case{101, false, false}, Case{100, true, false}, Case{1, true, false},
                          Case{0.5f, true, true}}) {
        SCOPED_TRACE(c.hitPoints);
        player().hitPoints = c.hitPoints;
        Frames(1);
        EXPECT_EQ(Shown(warnings().wariningPannel), c.warning);
        EXPECT_EQ(GlobalConstant::isGameOver, c.lost);
    }
    // The failure panel opens 2 s after the loss, so 2.1 s is just past it.
    Seconds(2.1f);
    EXPECT_EQ(Get("mission.state"), "lost");
    EXPECT_TRUE(Shown(controller()->gameOver));
}

TEST_F(MissionHazardsTest, two_kills_in_one_frame_raise_one_notice_with_the_new_total) {
    Play(1);
    WarnigController& w = warnings();
    EXPECT_FALSE(Shown(w.killPannel));
    Run("kill 2");
    // Collects every count seen while the notice is up. Had the two kills been announced one after
    // the other, "1" would be in the set too.
    std::set<std::string> shownCounts;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        if (Shown(w.killPannel)) shownCounts.insert(w.killCountText->text);
    }
    EXPECT_EQ(shownCounts, std::set<std::string>{"2"});
    EXPECT_EQ(w.tempCount, 2);
    Seconds(1.5f);
    EXPECT_FALSE(Shown(w.killPannel)) << "the notice goes by itself";
    Run("kill 1");
    Frames(1);
    EXPECT_TRUE(Shown(w.killPannel));
    // The notice gives the mission's running total, 3, and not the one kill made since the last
    // notice.
    EXPECT_EQ(w.killCountText->text, "3");
}

TEST_F(MissionHazardsTest, a_chest_pays_once_and_goes_and_water_loses_the_mission_in_god_mode) {
    Play(3);
    ASSERT_NE(scene().Find("Prop_00_coin_chest"), nullptr);
    Teleport({6, 0, -20.8f});
    Frames(3);
    EXPECT_EQ(controller()->coins, 1000);
    EXPECT_TRUE(Shown(controller()->coinsAddedSplash));
    EXPECT_EQ(scene().Find("Prop_00_coin_chest"), nullptr);
    // Going away first makes the next teleport a new arrival at the spot, which a second payment
    // would need.
    Teleport({0, 0, -20});
    Teleport({6, 0, -20});  // where the chest stood: nothing more to take
    Frames(3);
    EXPECT_EQ(controller()->coins, 1000);
    EXPECT_FALSE(GlobalConstant::isGameOver);

    // The player takes no damage here, so the loss that follows cannot come from lost hit points.
    ASSERT_TRUE(player().invulnerable);
    Teleport({-12, 0, -20});
    Frames(3);
    EXPECT_TRUE(GlobalConstant::isGameOver);
    // The state reads lost within three frames, well before the failure panel, which takes 2 s to
    // open.
    EXPECT_EQ(Get("mission.state"), "lost");
}

TEST_F(MissionHazardsTest, shells_never_land_on_the_last_point_and_stop_when_the_mission_ends) {
    Play(3);
    const int copies = static_cast<int>(shells().pooledObjs.size());
    ASSERT_GT(copies, 0);
    int landed = 0, seen = shells().nextActive;
    std::set<float> landedAtX;
    // Runs six frames and counts a shell whenever the pool's next index has moved, noting where
    // that shell was placed.
    auto watch = [&] {
        for (int frame = 0; frame < 6; ++frame) {
            Frames(1);
            if (shells().nextActive == seen) continue;
            seen = shells().nextActive;
            ++landed;
            // nextActive points at the copy to be used next, so the shell just fired is the one
            // before it. Adding copies keeps the index from going negative: with 5 copies and
            // nextActive at 0, (0 + 5 - 1) % 5 gives 4.
            const GameObject* shell = shells().pooledObjs[(seen + copies - 1) % copies];
            EXPECT_TRUE(shell->activeSelf());
            landedAtX.insert(shell->transform().position().x);
        }
    };
    // 2 s after the start, then every 3 s.
    Seconds(1.8f);
    EXPECT_EQ(shells().nextActive, seen);
    for (int shell = 0; shell < 3; ++shell) {
        // The first wait stops just short of the 2 s mark and the frames run by watch carry on
        // across it. Later rounds wait 2.9 s, and the same few frames make up the 3 s interval.
        Seconds(shell == 0 ? 0.1f : 2.9f);
        watch();
        EXPECT_EQ(landed, shell + 1);
    }
    RandomExplosion& shelling = *scene().FindObjectOfType<RandomExplosion>();
    // Three timed shells are too few to show which points can be hit. Sixty direct calls make it
    // very likely that each possible point comes up, and x = -10, the last in the list, must still
    // be missing.
    for (int i = 0; i < 60; ++i) {
        shelling.Explode();
        ++landed;
        seen = shells().nextActive;
        landedAtX.insert(
            shells().pooledObjs[(seen + copies - 1) % copies]->transform().position().x);
    }
    EXPECT_EQ(landedAtX, (std::set<float>{-30, -20})) << "every point but the last";

    GlobalConstant::isSuccess = true;
    seen = shells().nextActive;
    // Seven seconds covers more than two intervals of 3 s, so a shelling that went on would have
    // moved the index.
    Seconds(7.0f);
    EXPECT_EQ(shells().nextActive, seen);
}

TEST_F(MissionHazardsTest, a_paratrooper_falls_through_anything_but_the_ground_then_fights) {
    Play(3);
    // A roof that is not walkable level geometry, under the drop.
    GameObject& awning = scene().CreateGameObject("Awning");
    awning.transform().SetPosition({0, 6, 10});
    awning.AddComponent<BoxCollider>(glm::vec3(6, 0.5f, 6));

    Log::Capture log;
    GameObject* rig = Templates::Instantiate(scene(), "Mission/parachute/paratrooper/faction2",
                                             {0, 12, 10}, Quat::identity);
    ASSERT_NE(rig, nullptr);
    ParachuteController& chute = *rig->GetComponent<ParachuteController>();
    ASSERT_NE(chute.Enemy, nullptr);
    // Taken while the rig still exists. Landing destroys the rig and its controller, so later
    // checks go through the soldier and no longer through chute.
    GameObject& soldier = chute.Enemy->gameObject();
    // Movement, thinking, damage and attack must all be off together while he hangs from the
    // canopy; a single one left on makes this false.
    auto soldierOff = [&] {
        return !chute.agent->enabled() && !chute.ai->enabled() &&
               !chute.characterDamage->enabled() && !chute.npcAttack->enabled();
    };
    EXPECT_TRUE(soldierOff());

    ASSERT_TRUE(RunUntil([&] { return rig->transform().position().y < 6.0f; }, 5.0f));
    const std::vector<Log::Line> lines = log.Lines();
    // The rig logs this text on a touch. Without the count, a drop that missed the awning
    // altogether would pass the checks on falling as well.
    const auto touches = std::count_if(lines.begin(), lines.end(),
                                       [](const Log::Line& l) { return l.text == "isCollison"; });
    EXPECT_GE(touches, 1) << "the awning was touched";
    Seconds(0.2f);
    EXPECT_FALSE(chute.landed());
    EXPECT_TRUE(soldierOff()) << "still falling under the canopy";
    // The awning is 0.5 thick around y = 6, so its underside is at 5.75 and anything below 5.5 has
    // passed through it.
    EXPECT_LT(rig->transform().position().y, 5.5f) << "it goes on down through the awning";

    // Landing removes the rig at the end of its frame; the soldier stays.
    ASSERT_TRUE(RunUntil([&] { return soldier.transform().parent() == nullptr; }, 5.0f));
    Frames(2);
    EXPECT_EQ(scene().Find("Parachute paratrooper"), nullptr) << "the rig is gone";
    EXPECT_EQ(soldier.transform().parent(), nullptr);
    EXPECT_LT(soldier.transform().position().y, 0.5f);
    AI& ai = *soldier.GetComponent<AI>();
    EXPECT_TRUE(ai.isActiveAndEnabled());
    EXPECT_TRUE(soldier.GetComponent<NavMeshAgent>()->isActiveAndEnabled());
    EXPECT_TRUE(soldier.GetComponent<CharacterDamage>()->isActiveAndEnabled());
    EXPECT_TRUE(soldier.GetComponent<NPCAttack>()->isActiveAndEnabled());
    // Being in the registry's list is what shows that he has joined the other living soldiers.
    const auto& alive = scene().FindObjectOfType<NPCRegistry>()->Npcs;
    EXPECT_NE(std::find(alive.begin(), alive.end(), &ai), alive.end()) << "an ordinary soldier";
}

TEST_F(MissionHazardsTest, a_paratrooper_killed_on_the_way_down_leaves_an_empty_rig_that_lands) {
    Play(3);
    GameObject* rig = Templates::Instantiate(scene(), "Mission/parachute/paratrooper/faction2",
                                             {0, 10, 10}, Quat::identity);
    ASSERT_NE(rig, nullptr);
    ParachuteController& chute = *rig->GetComponent<ParachuteController>();
    Frames(5);
    const int kills = GlobalConstant::totalKill;
    // Kills him in the air, while his components are still off. The kill has to be counted at
    // once, although he never reached the ground alive.
    chute.characterDamage->ApplyDamage(1000, Vec3::down, {0, 20, 10}, nullptr, false, true);
    Frames(1);
    EXPECT_EQ(GlobalConstant::totalKill, kills + 1);
    GameObject& soldier = chute.Enemy->gameObject();
    EXPECT_TRUE(RunUntil([&] { return soldier.transform().parent() == nullptr; }, 6.0f))
        << "the rig comes down and goes";
    Frames(2);
    EXPECT_EQ(scene().Find("Parachute paratrooper"), nullptr);
    // Landing switches a living soldier's components on. For a dead one it must leave them off,
    // and the kill must not be counted a second time.
    EXPECT_FALSE(soldier.GetComponent<AI>()->enabled()) << "the dead stay dead";
    EXPECT_FALSE(soldier.GetComponent<NPCAttack>()->enabled());
    EXPECT_EQ(GlobalConstant::totalKill, kills + 1);
}

TEST_F(MissionHazardsTest, one_running_total_serves_every_drop_of_a_helicopter_pass) {
    Play(3);
    std::vector<std::string> dropped;
    for (const char* name : {"Test/first", "Test/second"})
        Templates::Register(name, [&dropped, name](Scene& s) -> GameObject& {
            dropped.push_back(name);
            return s.CreateGameObject(name);
        });
    GameObject& zone = scene().CreateGameObject("DropZone");
    zone.transform().SetPosition({0, 20, 0});
    zone.AddComponent<BoxCollider>(glm::vec3(10)).SetIsTrigger(true);
    HeliGenObj& drops = zone.AddComponent<HeliGenObj>();
    // Both limits, 3 and 2, are compared with the one total. First pass: 0 < 3 drops the first, 1
    // < 2 drops the second. Second pass: 2 < 3 drops the first, 3 < 2 fails. Third pass: the total
    // is 3, so nothing drops.
    drops.ObjectActive = {{"Test/first", &zone.transform(), 3},
                          {"Test/second", &zone.transform(), 2}};
    GameObject& heli = scene().CreateGameObject("Heli");
    heli.transform().SetPosition({0, 60, 0});
    heli.SetTag("heli");
    heli.AddComponent<Rigidbody>().SetIsKinematic(true);
    heli.AddComponent<BoxCollider>(glm::vec3(2));

    struct Pass {
        std::vector<std::string> droppedSoFar;
    };
    for (const Pass& pass :
         {Pass{{"Test/first", "Test/second"}}, Pass{{"Test/first", "Test/second", "Test/first"}},
          Pass{{"Test/first", "Test/second", "Test/first"}}}) {
        // The zone reaches from y = 15 to 25. Moving the helicopter in from y = 60 and out again
        // makes each round a separate entry.
        heli.transform().SetPosition({0, 20, 0});
        Frames(3);
        heli.transform().SetPosition({0, 60, 0});
        Frames(3);
        EXPECT_EQ(dropped, pass.droppedSoFar);
    }
    EXPECT_EQ(drops.genObjectCount, 3);
}

TEST_F(MissionHazardsTest, the_partner_zone_makes_a_partner_follow_and_a_trigger_arms_the_next) {
    Play(3);
    AI& partner = *scene().FindObjectOfType<LevelHandler>()->partner_1->GetComponent<AI>();
    EXPECT_FALSE(partner.followPlayer);
    // Moved by his transform into the middle of the zone, which spans z from -7 to -3. It is the
    // partner's own presence that switches him to following; the player stays where he was.
    partner.transform().SetPosition({15, 0, -5});
    Frames(3);
    EXPECT_TRUE(partner.followPlayer);

    GameObject& second = scene().CreateGameObject("Second");
    second.transform().SetPosition({-5, 1, 5});
    BoxCollider& next = second.AddComponent<BoxCollider>(glm::vec3(2));
    next.SetIsTrigger(true);
    // Starts switched off and stands ten units from the first trigger, so only the player's
    // arrival at that one can switch it on. The check before the teleport shows that it does not
    // come on by itself.
    next.SetEnabled(false);
    GameObject& first = scene().CreateGameObject("First");
    first.transform().SetPosition({5, 1, 5});
    first.AddComponent<BoxCollider>(glm::vec3(2)).SetIsTrigger(true);
    first.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = &next;
    Frames(2);
    EXPECT_FALSE(next.enabled());
    Teleport({5, 0, 5});
    Frames(3);
    EXPECT_TRUE(next.enabled());
}
}  // namespace
