// Demolition the way a player does it: walk into a point's volume, press the ready control,
// watch the code typed, the charge fall and count down, and the wall come down.
#include <fstream>
#include <vector>

#include "MissionFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TextMesh.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/player/InputControl.h"
#include "game/mission/C4controller.h"
#include "game/mission/CameraShake.h"
#include "game/mission/TypeWriter.h"

namespace {
// Level 0: one point at (10, 0, -10) with a wall along z = -13; a rifleman beside the point and
// one behind the wall. Level 1: two points, walls at x 9..13 and -13..-9; no kills needed.
constexpr const char* kOnePoint = R"(, "enemies": [
  {"kind": "rifleman", "faction": 2, "position": [12.5, 0, -8.5]},
  {"kind": "rifleman", "faction": 2, "position": [11, 0, -15.5]}],
 "demolition": [{"position": [10, 0, -10], "wall": [
  {"position": [10, 1, -13], "size": [2, 2, 0.5]},
  {"position": [12, 1, -13], "size": [2, 2, 0.5]}]}])";
constexpr const char* kTwoPoints = R"(, "demolition": [
  {"position": [10, 0, -10], "wall": [{"position": [11, 1, -13], "size": [4, 2, 0.5]}]},
  {"position": [-10, 0, -10], "wall": [{"position": [-11, 1, -13], "size": [4, 2, 0.5]}]}])";

class DemolitionTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        const std::filesystem::path content = folder_ / "content";
        std::ofstream(content / "environment.json") << kYardEnvironment;
        std::ofstream(content / "levels" / "level_00.json") << YardLevel(0, 2, 1, kOnePoint);
        std::ofstream(content / "levels" / "level_01.json") << YardLevel(1, 0, 2, kTwoPoints);
        LevelCatalog::SetDataFolderOverride(content);
        MissionContent::Reload();
        ASSERT_EQ(MissionContent::Catalog().count(), 2);
    }

    bool Won() { return Shown(controller()->gameSuccess); }
    std::string Typed() { return controller()->txt->text; }

    // The soldiers stand where they were put: this is about what the blast reaches.
    std::vector<CharacterDamage*> StillSoldiers() {
        std::vector<AI*> soldiers;
        scene().FindObjectsOfType(soldiers);
        std::vector<CharacterDamage*> bodies;
        for (AI* ai : soldiers) {
            GameObject& go = ai->gameObject();
            for (Component* c : std::initializer_list<Component*>{
                     ai, go.GetComponent<NavMeshAgent>(), go.GetComponent<NPCAttack>()})
                if (c) c->SetEnabled(false);
            bodies.push_back(go.GetComponent<CharacterDamage>());
        }
        return bodies;
    }

    // Stands in a point's volume and presses the ready control as a player would.
    void PlantAt(float x, float z) {
        Run("teleport " + std::to_string(x) + " 0 " + std::to_string(z));
        Frames(3);  // the volumes see the player on their next physics steps
        ASSERT_TRUE(Shown(controller()->c4ReadyBtn));
        ASSERT_EQ(Run("press btnC4Ready"), "pressed btnC4Ready");
    }

    C4controller* Charge() { return scene().FindObjectOfType<C4controller>(); }
};

TEST_F(DemolitionTest, a_planted_charge_brings_the_wall_down_hurts_what_it_sees_and_wins) {
    Log::Capture log;
    Play(0);
    GamePlay& gp = *controller();
    std::vector<CharacterDamage*> soldiers = StillSoldiers();
    ASSERT_EQ(soldiers.size(), 2u);
    CharacterDamage* near = soldiers[0]->transform().position().z > -12 ? soldiers[0] : soldiers[1];
    CharacterDamage* behind = near == soldiers[0] ? soldiers[1] : soldiers[0];
    std::vector<Rigidbody*> blocks = gp.Walls[0]->GetComponentsInChildren<Rigidbody>(true);
    ASSERT_EQ(blocks.size(), 2u);
    const glm::vec3 blockAt = blocks[0]->transform().position();
    NavMeshHit through;
    ASSERT_TRUE(NavMesh::Of(scene())->ready());
    EXPECT_EQ(Get("level.charges"), "1");
    EXPECT_EQ(Get("mission.charge"), "none");
    EXPECT_EQ(Get("GlobalConstant.c4pointId"), "-1");
    EXPECT_FALSE(Shown(gp.c4ReadyBtn));
    Seconds(1.0f);  // the navmesh cut under the wall is in place
    EXPECT_TRUE(NavMesh::Of(scene())->Raycast({11, 0, -11}, {11, 0, -15}, through))
        << "the standing wall is cut out of the navmesh";

    PlantAt(10, -10);
    EXPECT_EQ(Get("GlobalConstant.c4pointId"), "0");
    EXPECT_TRUE(GlobalConstant::isInC4State);
    EXPECT_EQ(Get("mission.charge"), "planting");
    EXPECT_TRUE(Shown(gp.btnChangeToGunControll));
    EXPECT_FALSE(Shown(gp.c4ReadyBtn));

    // Keys give no movement while planting.
    const InputControl& input = *scene().FindObjectOfType<InputControl>();
    Run("input Forward down");
    Frames(1);
    EXPECT_EQ(input.moveY, 0.0f);
    Run("input Forward up");

    // One character every 0.3 s from the frame after the press.
    for (size_t k = 1; k <= gp.story.size(); ++k) {
        SCOPED_TRACE(k);
        Seconds(k == 1 ? 0.13f : 0.3f);
        EXPECT_EQ(Typed(), gp.story.substr(0, k));
        EXPECT_EQ(Charge(), nullptr);
    }
    ASSERT_TRUE(RunUntil([&] { return Charge() != nullptr; }, 0.4f));
    C4controller& charge = *Charge();
    const float dropHeight = charge.transform().position().y;
    EXPECT_NEAR(dropHeight, 4.0f, 0.3f) << "3 m above the player's body";
    EXPECT_EQ(Typed(), gp.story);
    EXPECT_FALSE(Shown(gp.c4ActivationBtn));
    EXPECT_FALSE(Shown(gp.btnChangeToGunControll));
    EXPECT_FALSE(input.actionsOff) << "the controls are back on";
    EXPECT_EQ(Get("mission.charge"), "counting");
    Frames(1);
    EXPECT_EQ(gp.timerText->text, "15");

    // Off the point and out of the way; the charge falls and ticks.
    Run("teleport 0 0 -30");
    Seconds(1.0f);
    EXPECT_LT(charge.transform().position().y, 0.5f) << "fell to the ground";
    EXPECT_FALSE(charge.audioChange);
    AudioSource& tick = *charge.source;
    ASSERT_TRUE(RunUntil([&] { return charge.audioChange; }, 10.0f));
    EXPECT_LE(GlobalConstant::C4DestroyTime, C4controller::kWarningAt);
    EXPECT_GT(GlobalConstant::C4DestroyTime, C4controller::kWarningAt - 0.05f);
    EXPECT_EQ(tick.clip, charge.clip2);
    ASSERT_TRUE(RunUntil([&] { return GlobalConstant::C4DestroyTime <= 0.9f; }, 6.0f));
    EXPECT_EQ(tick.volume, 0.0f);
    EXPECT_EQ(tick.clip, charge.clip2) << "the sound switches once";

    ASSERT_TRUE(RunUntil([&] { return GlobalConstant::totalc4exploded == 1; }, 2.0f));
    EXPECT_FALSE(Shown(gp.C4PointList[0]));
    EXPECT_FALSE(Shown(gp.TimerObj));
    for (Rigidbody* block : blocks) EXPECT_FALSE(block->isKinematic());
    for (auto* obstacle : gp.Walls[0]->GetComponentsInChildren<NavMeshObstacle>(true))
        EXPECT_FALSE(obstacle->isActiveAndEnabled());
    const float nearHp = near->hitPoints, behindHp = behind->hitPoints;

    // The blast, a moment later: the camera shakes, then comes back to rest.
    GameObject& camera = *scene().FindWithTag("MainCamera");
    const glm::vec3 rest = camera.transform().localPosition();
    ASSERT_TRUE(RunUntil([&] { return camera.GetComponent<CameraShake>() != nullptr; }, 0.5f));
    Seconds(0.3f);
    EXPECT_TRUE(camera.GetComponent<CameraShake>()->shaking());
    EXPECT_GT(glm::distance(camera.transform().localPosition(), rest), 0.0f);
    EXPECT_LT(near->hitPoints, nearHp) << "beside the charge";
    EXPECT_EQ(behind->hitPoints, behindHp) << "behind the wall";
    Seconds(0.5f);
    EXPECT_FALSE(camera.GetComponent<CameraShake>()->shaking());
    EXPECT_EQ(camera.transform().localPosition(), rest);
    EXPECT_GT(glm::distance(blocks[0]->transform().position(), blockAt), 0.2f) << "pushed";
    Seconds(1.0f);
    EXPECT_FALSE(NavMesh::Of(scene())->Raycast({11, 0, -11}, {11, 0, -15}, through))
        << "the breach is open to soldiers";

    // The point is done: standing in it again offers nothing.
    Run("teleport 10 0 -10");
    Frames(5);
    EXPECT_FALSE(Shown(gp.c4ReadyBtn));
    EXPECT_EQ(Get("mission.charge"), "detonated");

    EXPECT_FALSE(Won()) << "the kills are still to do";
    Run("kill 2");
    EXPECT_TRUE(RunUntil([&] { return Won(); }, 3.5f));
    for (const Log::Line& line : log.Lines())
        EXPECT_NE(line.channel, LogChannel::Error) << line.text;
}

TEST_F(DemolitionTest, two_charges_win_only_after_both_and_each_point_counts_once) {
    Play(1);
    GamePlay& gp = *controller();
    ASSERT_EQ(gp.C4PointList.size(), 3u);  // ids run across the levels: this level has 1 and 2
    EXPECT_EQ(Get("level.charges"), "2");

    // Walking from one volume into the next plants at the last one entered.
    Run("teleport 10 0 -10");
    ASSERT_TRUE(RunUntil([&] { return Get("GlobalConstant.c4pointId") == "1"; }, 1.0f));
    PlantAt(-10, -10);
    EXPECT_EQ(Get("GlobalConstant.c4pointId"), "2");
    ASSERT_TRUE(RunUntil([&] { return Charge() != nullptr; }, 3.0f));

    // Nothing is offered while that charge counts down, at either point.
    Run("teleport 10 0 -10");
    Seconds(1.0f);
    EXPECT_FALSE(Shown(gp.c4ReadyBtn));
    EXPECT_EQ(Get("GlobalConstant.c4pointId"), "2");
    EXPECT_EQ(Get("mission.charge"), "counting");
    ASSERT_TRUE(RunUntil([&] { return GlobalConstant::totalc4exploded == 1; }, 15.0f));
    EXPECT_FALSE(Shown(gp.C4PointList[2]));
    EXPECT_TRUE(Shown(gp.C4PointList[1]));
    Seconds(3.5f);
    EXPECT_FALSE(Won()) << "one of two charges";

    // The second point, now free, takes the second charge.
    ASSERT_TRUE(RunUntil([&] { return Shown(gp.c4ReadyBtn); }, 1.0f));
    EXPECT_EQ(Get("GlobalConstant.c4pointId"), "1");
    ASSERT_EQ(Run("press btnC4Ready"), "pressed btnC4Ready");
    ASSERT_TRUE(RunUntil([&] { return GlobalConstant::totalc4exploded == 2; }, 18.5f));
    EXPECT_TRUE(RunUntil([&] { return Won(); }, 3.5f));

    // A charge set off again at a point already down counts nothing.
    Run("set GlobalConstant.C4DestroyTime 0.1");
    Seconds(0.5f);
    EXPECT_EQ(GlobalConstant::totalc4exploded, 2);
}

TEST_F(DemolitionTest, pause_holds_the_typing_and_leaving_planting_mode_still_detonates) {
    Play(1);
    GamePlay& gp = *controller();
    PlantAt(10, -10);
    Seconds(0.5f);  // two characters in
    ASSERT_EQ(Typed().size(), 2u);
    ASSERT_EQ(Run("press btnPasue"), "pressed btnPasue");
    Seconds(1.0f);
    EXPECT_EQ(Typed().size(), 2u) << "frozen time holds the display";
    ASSERT_EQ(Run("press btnResume"), "pressed btnResume");
    Seconds(0.3f);
    EXPECT_EQ(Typed().size(), 3u);

    ASSERT_EQ(Run("press btnChangeToGunControll"), "pressed btnChangeToGunControll");
    EXPECT_FALSE(GlobalConstant::isInC4State);
    EXPECT_FALSE(Shown(gp.btnChangeToGunControll));
    const InputControl& input = *scene().FindObjectOfType<InputControl>();
    Run("input Forward down");
    Frames(2);
    EXPECT_GT(input.moveY, 0.0f) << "moving again at once";
    Run("input Forward up");
    EXPECT_TRUE(RunUntil([&] { return Charge() != nullptr; }, 2.0f));
    EXPECT_TRUE(RunUntil([&] { return GlobalConstant::totalc4exploded == 1; }, 16.0f));
}

// The planting keys press the demolition controls while they are on screen.
TEST_F(DemolitionTest, the_planting_keys_plant_and_go_back_to_the_gun) {
    Play(1);
    GamePlay& gp = *controller();
    // A key press as the keyboard makes it: in the frame's event phase.
    auto key = [&](const std::string& button) {
        Console::Get().RunScript({"input \"" + button + "\" tap"});
        Frames(1);
    };
    key("Plant Charge");  // nowhere near a point: nothing happens
    EXPECT_FALSE(GlobalConstant::isInC4State);
    Run("teleport 10 0 -10");
    Frames(3);
    ASSERT_TRUE(Shown(gp.c4ReadyBtn));
    key("Plant Charge");
    EXPECT_TRUE(GlobalConstant::isInC4State);
    EXPECT_TRUE(scene().FindObjectOfType<InputControl>()->actionsOff);
    key("Leave Planting");
    EXPECT_FALSE(GlobalConstant::isInC4State);
    EXPECT_FALSE(scene().FindObjectOfType<InputControl>()->actionsOff);
}

TEST_F(DemolitionTest, a_typewriter_types_its_code_and_drops_its_charge_at_the_player) {
    Play(1);
    GameObject& go = scene().CreateGameObject("TypeWriter");
    TextMesh& display = go.AddComponent<TextMesh>();
    TypeWriter& writer = go.AddComponent<TypeWriter>();
    writer.txt = &display;
    Frames(1);
    ASSERT_EQ(writer.story.size(), 9u);
    EXPECT_EQ(display.text, writer.story.substr(0, 1));
    Seconds(0.5f);
    EXPECT_EQ(display.text, writer.story.substr(0, 2));
    EXPECT_EQ(Charge(), nullptr);
    Seconds(4.2f);
    EXPECT_EQ(display.text, writer.story);
    ASSERT_NE(Charge(), nullptr);
    EXPECT_EQ(GlobalConstant::totalc4exploded, 0) << "the mission's state is left alone";
}
}  // namespace
