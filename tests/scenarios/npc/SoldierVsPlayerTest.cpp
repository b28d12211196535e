// Soldiers against the real player rig ("Player" template) on a flat navmeshed ground: an enemy
// finds, closes in on and shoots the player; a partner keeps up with him as he walks.
#include "../../unit/player/PlayerFixture.h"
#include "engine/anim/AnimModule.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavModule.h"
#include "engine/platform/DataFolder.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/mission/content/LevelData.h"
#include "scenes/npc/NpcTemplates.h"

namespace {
// Puts soldiers and the player rig on one flat navmesh and steps the engine until a shot, a kill
// or a walk can be measured. SetUp adds navigation, animation and the soldier templates to the
// player fixture. Each test then calls Start, whose callback places its soldiers once the ground
// and the NPC manager exist, and keeps the AI pointer to inspect afterwards.
class SoldierVsPlayer : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "bl-npcs-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // mutable buffer. It returns null on failure, and the assertion then stops before the
        // folder is used.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        DataFolder::SetOverride(folder_);
        const EngineOptions options{.headless = true};
        Engine::Get().AddModule(CreateNavModule(options));
        Engine::Get().AddModule(CreateAnimModule(options));
        RegisterNpcTemplates();
    }
    // The player fixture is torn down while the override still points at the temporary folder, and
    // only then is the folder deleted. The error code keeps a failed deletion from throwing.
    void TearDown() override {
        PlayerFixture::TearDown();
        DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The ground's navmesh and the NPC Manager, then the soldiers `place` adds.
    Scene& Start(std::function<void(Scene&)> place) {
        // Order matters: navmesh, then manager, then soldiers, so both are there when a soldier is
        // spawned. `place` is captured by value, so the callback does not depend on this
        // function's parameter.
        return Load({0, 0, 0}, [place](Scene& scene) {
            NavMeshBuildInput nav;
            nav.cacheName = "npc-vs-player";
            nav.AddQuad(-40, -40, 40, 40, 0.0f);
            NavMesh::For(scene).Build(nav, NavMeshSettings{});
            EnsureNpcManager(scene);
            place(scene);
        });
    }
    // Gives null both when nothing was spawned and when the object has no AI, so callers assert on
    // the result before using it.
    static AI* Place(Scene& scene, const char* kind, glm::vec3 at, float heading, int faction) {
        EnemyPlacement e;
        e.kind = kind;
        e.position = at;
        e.heading = heading;
        e.faction = faction;
        GameObject* go = SpawnNpc(scene, e);
        return go ? go->GetComponent<AI>() : nullptr;
    }
    // Height is ignored: (0, 0, 0) and (3, 9, 4) are 5 apart.
    static float Flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
    std::filesystem::path folder_;
};

TEST_F(SoldierVsPlayer, an_enemy_sees_closes_in_and_shoots_the_player) {
    AI* enemy = nullptr;
    Start([&](Scene& scene) { enemy = Place(scene, "rifleman", {0, 0, 25}, 180.0f, 2); });
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->playerObj, &player->gameObject()) << "found through the camera control";
    EXPECT_NE(enemy->FPSWalker, nullptr);

    const float start = player->hitPoints;
    // Allows up to 1200 frames, 20 seconds at 60 a second, but leaves at the first loss of health,
    // so the target and distance checked next are those at the moment of the hit.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 60 * 20; ++i) {
            if (player->hitPoints < start) return true;
            Frames(1);
        }
        return false;
    }()) << "the player was never hit";
    EXPECT_EQ(enemy->target, &player->transform());
    // One unit of slack, since the two may have moved between the shot and this check.
    EXPECT_LT(Flat(enemy->transform().position(), player->transform().position()),
              enemy->shootRange + 1.0f)
        << "it shot from within its range";
    EXPECT_GT(enemy->NPCAttackComponent->shotsTotal(), 0);
}

TEST_F(SoldierVsPlayer, the_players_hits_pass_through_the_body_part_to_the_soldier) {
    AI* enemy = nullptr;
    Start([&](Scene& scene) { enemy = Place(scene, "rifleman", {0, 0, 8}, 0.0f, 2); });
    ASSERT_NE(enemy, nullptr);
    Frames(2);
    LocationDamage* head = nullptr;
    for (auto* part : enemy->gameObject().GetComponentsInChildren<LocationDamage>())
        if (part->name() == "Head") head = part;
    ASSERT_NE(head, nullptr);
    const glm::vec3 eye = player->transform().position();
    // Applied to the head part and not to the soldier's own damage component, so the part's
    // multiplier and its hand-over to the soldier are both exercised: 40 becomes 120.
    head->ApplyDamage(40.0f, glm::normalize(head->transform().position() - eye), eye,
                      &player->transform(), true, false);
    EXPECT_EQ(GlobalConstant::totalKill, 1) << "40 × the head's 3 kills a rifleman";
    EXPECT_FALSE(enemy->enabled());
}

TEST_F(SoldierVsPlayer, a_partner_keeps_up_with_the_walking_player) {
    AI* partner = nullptr;
    // Spawned directly because Place builds an enemy placement. The partner starts three units to
    // the side of the player and three behind.
    Start([&](Scene& scene) {
        PartnerPlacement p;
        p.position = {3, 0, -3};
        GameObject* go = SpawnNpc(scene, p);
        partner = go ? go->GetComponent<AI>() : nullptr;
    });
    ASSERT_NE(partner, nullptr);
    Hold("Forward");
    Seconds(6.0f);
    Release("Forward");
    // Time for the partner to close the gap after the player stops.
    Seconds(3.0f);
    const glm::vec3 p = player->transform().position();
    EXPECT_GT(p.z, 5.0f) << "the player walked";
    // The bound scales with the partner's own destination distance, so tuning that value moves the
    // limit with it.
    EXPECT_LT(Flat(partner->transform().position(), p), 3.0f * partner->pickNextDestDist);
}
}  // namespace
