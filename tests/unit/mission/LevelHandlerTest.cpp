// Level setup: the goals and the player's start come from the level's entry in every table, a
// level without one is not set up, and partners stop following once a charge has gone off.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/combat/npc/AI.h"
#include "game/mission/LevelHandler.h"
#include "game/state/GlobalConstant.h"

namespace {
// Each test calls Build itself, after presetting the globals it needs, because the level is set up
// while the scene loads and no frame has to run for it.
class LevelHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GlobalConstant::ResetToDefaults();
        Time::Reset();
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        GlobalConstant::ResetToDefaults();
        Time::Reset();
    }
    // Two levels: goals (3, 0) and (8, 1), starts 10 m apart, headings 0 and 90.
    void Build(int level) {
        // Must be set before the load, since the handler picks its table entries by it during
        // setup.
        GlobalConstant::selectedlevel = level;
        SceneManager& sm = SceneManager::Get();
        sm.Register("Mission", 0, [this](Scene& scene) {
            GameObject& go = scene.CreateGameObject("LevelHandler");
            setup_ = &go.AddComponent<LevelHandler>();
            // The tables run in parallel, with the level as index: level 1 takes 8 kills, 1
            // charge, heading 90 and the start at x = 10.
            setup_->tagetkill = {3, 8};
            setup_->Numc4explosion = {0, 1};
            setup_->Y_RotaionPlayer = {0, 90};
            for (int i = 0; i < 2; ++i) {
                GameObject& start = scene.CreateGameObject("start");
                start.transform().SetPosition({10.0f * i, 0, 5});
                setup_->playerPosition.push_back(&start.transform());
                GameObject& group = scene.CreateGameObject("group");
                // Groups start switched off, so one found active was switched on by the setup.
                group.SetActive(false);
                setup_->levelObjectList.push_back(&group);
            }
            // Left at the origin, which is neither start: level 0 begins at (0, 0, 5). A player
            // still there has not been placed.
            GameObject& player = scene.CreateGameObject("Player");
            setup_->player = &player;
            // The same object serves as player and FpsMain, so position and heading end up on one
            // transform.
            setup_->FpsMain = &player.transform();
            // Goes through the addresses of the two fields, so each new object is stored straight
            // into the handler.
            for (GameObject** partner : {&setup_->partner_1, &setup_->partner_2}) {
                *partner = &scene.CreateGameObject("partner");
                (*partner)->AddComponent<AI>().followPlayer = true;
                (*partner)->SetActive(false);  // their behaviour is not under test
            }
        });
        Engine::Get().Connect();
        sm.LoadScene("Mission");
        sm.SwitchIfPending();
    }
    LevelHandler* setup_ = nullptr;
};

TEST_F(LevelHandlerTest, the_level_takes_its_entry_of_every_table) {
    Build(1);
    EXPECT_EQ(GlobalConstant::targetKill, 8);
    EXPECT_EQ(GlobalConstant::targetc4exploded, 1);
    EXPECT_EQ(setup_->player->transform().position(), glm::vec3(10, 0, 5));
    // Compares by angle because q and -q are the same rotation and the components carry rounding.
    EXPECT_LT(Quat::Angle(setup_->FpsMain->rotation(), Quat::Euler(0, 90, 0)), 0.01f);
    EXPECT_FALSE(setup_->levelObjectList[0]->activeSelf());
    EXPECT_TRUE(setup_->levelObjectList[1]->activeSelf());
}

TEST_F(LevelHandlerTest, a_level_past_the_tables_is_reported_and_not_set_up) {
    // Must exist before Build, as the message is logged during the load.
    Log::Capture log;
    // 42 stands in no table, so finding it afterwards shows that the goal was not written.
    GlobalConstant::targetKill = 42;
    // With two entries per table, 2 is the first index past the end.
    Build(2);
    EXPECT_TRUE(log.Contains("level 2 has no entry in tagetkill (2 levels)")) << "logged";
    EXPECT_EQ(GlobalConstant::targetKill, 42);
    EXPECT_EQ(setup_->player->transform().position(), glm::vec3(0));
    for (GameObject* group : setup_->levelObjectList) EXPECT_FALSE(group->activeSelf());
}

TEST_F(LevelHandlerTest, after_a_detonation_partners_stop_following_every_frame) {
    Build(0);
    AI* first = setup_->partner_1->GetComponent<AI>();
    AI* second = setup_->partner_2->GetComponent<AI>();
    Engine::Get().Frame(1.0f / 60);
    EXPECT_TRUE(first->followPlayer) << "no charge has gone off yet";
    // Despite its name, raising this flag is what makes the partners stop following.
    GlobalConstant::isPartnerAIActive = true;
    Engine::Get().Frame(1.0f / 60);
    EXPECT_FALSE(first->followPlayer);
    EXPECT_FALSE(second->followPlayer);
    // Nothing about the flag changes here, so this passes only if the handler clears followPlayer
    // in every frame and not just when the flag goes up.
    first->followPlayer = true;  // the partner trigger asks again
    Engine::Get().Frame(1.0f / 60);
    EXPECT_FALSE(first->followPlayer);
}
}  // namespace
