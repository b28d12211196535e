// Breakable and falling props and move triggers, built by the level builder: breaking by shots,
// blasts and blows with its pieces and clean-up, a fruit that falls once, and a chain of move
// triggers that waits for its partner to arrive.
#include "WeaponFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/player/DamageZone.h"
#include "game/combat/props/AppleFall.h"
#include "game/combat/props/BreakableObject.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/combat/props/MoveTrigger.h"
#include "game/combat/weapons/FadeOutDecals.h"
#include "game/combat/weapons/WeaponEffects.h"
#include "game/mission/WavingAnimationScript.h"
#include "game/mission/content/LevelData.h"
#include "scenes/mission/LevelSetPieces.h"
#include "scenes/npc/NpcTemplates.h"

namespace {
constexpr int kRifle = 4;

class Props : public WeaponFixture {
  protected:
    GameObject& Piece(PropType type, glm::vec3 at, const std::string& model = "crate") {
        PropData prop;
        prop.type = type;
        prop.position = at;
        prop.model = model;
        prop.size = type == PropType::FallingProp ? glm::vec3(0.25f)
                    : type == PropType::Flag      ? glm::vec3(1.5f, 6, 1)
                                                  : glm::vec3(0.8f);
        prop.hitPoints = 150;
        GameObject& group = scene->CreateGameObject("Group");
        GameObject* go = LevelSetPieces::BuildProp(*scene, group, prop);
        EXPECT_NE(go, nullptr);
        Frames(1);
        return *go;
    }
    std::string Tally() { return Console::Get().GetVar("props.breakables").value_or(""); }
    bool Gone(const std::string& name) { return scene->Find(name) == nullptr; }
};

TEST_F(Props,
       a_crate_breaks_on_the_hit_that_reaches_150_bursts_and_is_gone_when_the_pieces_settle) {
    Load();
    GameObject& crate = Piece(PropType::Breakable, {0, 0, 6});
    crate.SetName("Crate");
    BreakableObject& b = *crate.GetComponent<BreakableObject>();
    EXPECT_EQ(Tally(), "1 0");
    b.ApplyDamage(149);
    EXPECT_FALSE(b.broken);
    const uint64_t sounds = AudioSource::startCount();
    b.ApplyDamage(1);
    ASSERT_TRUE(b.broken);
    EXPECT_EQ(AudioSource::startCount(), sounds + 1);
    EXPECT_GT(b.breakParticles->particleCount(), 10);  // its pieces fly
    EXPECT_FALSE(crate.GetComponent<BoxCollider>()->enabled());
    for (MeshRenderer* r : crate.GetComponentsInChildren<MeshRenderer>())
        EXPECT_FALSE(r->enabled());
    EXPECT_EQ(Tally(), "0 1");
    b.ApplyDamage(500);  // later hits change nothing
    EXPECT_EQ(AudioSource::startCount(), sounds + 1);
    Seconds(0.5f);
    EXPECT_FALSE(Gone("Crate"));       // pieces still flying
    b.breakParticles->Simulate(2.0f);  // (the render module, absent here, ages particles)
    Seconds(0.2f);
    EXPECT_TRUE(Gone("Crate"));
    EXPECT_EQ(Tally(), "0 1");
}

TEST_F(Props, shots_a_blast_and_a_blow_each_break_a_crate_and_its_marks_go_back) {
    Load();
    GameObject& shot = Piece(PropType::Breakable, {0, 1.3f, 5});  // level with the eye
    Draw(kRifle);
    Hold("Fire");
    ASSERT_TRUE(RunUntil([&] { return shot.GetComponent<BreakableObject>()->broken; }, 4.0f));
    Release("Fire");
    WeaponEffects& fx = *weapons->GetComponent<WeaponEffects>();
    Frames(8);  // the clean-up runs every 0.1 s
    EXPECT_TRUE(shot.GetComponentsInChildren<FadeOutDecals>(true).empty());

    GameObject& near = Piece(PropType::Breakable, {8, 0, 8});
    GameObject* barrel =
        Templates::Instantiate(*scene, "Prop/explosive_barrel", {9.2f, 0, 8}, Quat::identity);
    ASSERT_NE(barrel, nullptr);
    Frames(1);
    barrel->GetComponent<ExplosiveObject>()->ApplyDamage(1000);
    EXPECT_TRUE(RunUntil([&] { return near.GetComponent<BreakableObject>()->broken; }, 1.0f));

    // A blow: the hit of a melee swing lands through the same impact and damage path.
    GameObject& struck = Piece(PropType::Breakable, {-6, 0, 4});
    RaycastHit hit;
    hit.gameObject = &struck;
    hit.collider = struck.GetComponent<Collider>();
    hit.point = {-6, 0.4f, 3.6f};
    hit.normal = {0, 0, -1};
    fx.ImpactEffects(hit.collider, hit.point, false, true, hit.normal);
    fx.BulletMarks(hit, true);
    EXPECT_GE(fx.liveMarks(), 1);
    struck.GetComponent<BreakableObject>()->ApplyDamage(150);
    Frames(8);
    EXPECT_TRUE(struck.GetComponentsInChildren<FadeOutDecals>(true).empty());
    EXPECT_EQ(Tally(), "0 3");
}

// A flag is decor: its cloth flutters on a material of its own (two flags never in step) and
// nothing of it stands in anyone's way.
TEST_F(Props, flags_wave_each_on_its_own_material_and_block_no_one) {
    Load();
    GameObject& a = Piece(PropType::Flag, {3, 0, 6});
    GameObject& b = Piece(PropType::Flag, {-3, 0, 6});
    EXPECT_TRUE(a.GetComponentsInChildren<Collider>().empty());
    EXPECT_FALSE(Physics::Raycast({-10, 3, 6}, {1, 0, 0}, 20.0f));  // through both poles
    auto cloth = [](GameObject& flag) {
        auto* script = flag.GetComponentInChildren<WavingAnimationScript>();
        EXPECT_NE(script, nullptr);
        return script->GetComponent<MeshRenderer>()->sharedMaterial;
    };
    const std::shared_ptr<Material> ma = cloth(a), mb = cloth(b);
    ASSERT_TRUE(ma && mb);
    EXPECT_NE(ma, mb);
    const glm::vec4 before = ma->GetVector("_WaveAndDistance");
    EXPECT_GT(before.z, 0.0f);  // the flutter the vertex program applies
    Seconds(1.0f);
    const glm::vec4 after = ma->GetVector("_WaveAndDistance");
    EXPECT_NE(glm::vec2(after), glm::vec2(before));  // the phases wander
    EXPECT_EQ(after.z, before.z);
    EXPECT_NE(glm::vec2(mb->GetVector("_WaveAndDistance")), glm::vec2(after));
}

TEST_F(Props, a_fruit_falls_once_whether_shot_or_bumped) {
    Load();
    GameObject& fruit = Piece(PropType::FallingProp, {0, 3, 5});
    Rigidbody& body = *fruit.GetComponent<Rigidbody>();
    EXPECT_FALSE(body.useGravity());
    Seconds(0.5f);
    EXPECT_NEAR(fruit.transform().position().y, 3.0f, 1e-3f);  // it hangs
    const uint64_t sounds = AudioSource::startCount();
    fruit.GetComponent<AppleFall>()->ApplyDamage(5);
    EXPECT_TRUE(body.useGravity());
    EXPECT_EQ(AudioSource::startCount(), sounds + 1);
    fruit.GetComponent<AppleFall>()->ApplyDamage(5);  // a second shot: no second sound
    EXPECT_EQ(AudioSource::startCount(), sounds + 1);
    Seconds(1.0f);
    EXPECT_LT(fruit.transform().position().y, 1.0f);
}

TEST_F(Props, a_move_chain_waits_for_its_partner_to_arrive_before_the_next_link_fires) {
    LevelData level;
    PartnerPlacement p;
    p.position = {2, 0, 0};
    p.followPlayer = false;
    p.followOnUse = false;
    level.partners = {p};
    MoveChain chain;
    chain.links = {{{0, 1.25f, 0}, {4, 2.5f, 4}, {2, 0, 18}, false},
                   {{0, 1.25f, 23}, {4, 2.5f, 4}, {8, 0, 26}, false}};
    level.moveChains = {chain};
    std::vector<MoveTrigger*> links;
    AI* npc = nullptr;
    Load({}, [&](Scene& s) {
        GameObject& group = s.CreateGameObject("Group");
        std::vector<GameObject*> partners{SpawnNpc(s, level.partners[0])};
        LevelSetPieces::BuildMoveChains(s, group, level, partners);
        links = group.GetComponentsInChildren<MoveTrigger>(true);
        npc = partners[0]->GetComponent<AI>();
    });
    ASSERT_EQ(links.size(), 2u);
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(npc->leadPlayer);
    // The player starts inside the first link: the partner is sent on at once.
    EXPECT_TRUE(links[0]->moved);
    EXPECT_TRUE(links[1]->gameObject().activeSelf());
    ASSERT_TRUE(npc->followed);
    // Stepping into the second link before the partner has arrived changes nothing.
    Console::Get().Execute("teleport 0 0 23");
    Frames(3);
    EXPECT_FALSE(links[1]->moved);
    ASSERT_TRUE(RunUntil([&] { return links[0]->rotated; }, 30.0f));
    EXPECT_FALSE(links[0]->gameObject().activeSelf());
    EXPECT_LT(Vec3::Distance(npc->transform().position(), {2, 0, 18}), 3.5f);
    ASSERT_TRUE(RunUntil([&] { return links[1]->moved; }, 1.0f));  // the player waits in it
    EXPECT_TRUE(npc->followed);
    ASSERT_TRUE(RunUntil([&] { return links[1]->rotated; }, 20.0f));
    EXPECT_LT(Vec3::Distance(npc->transform().position(), {8, 0, 26}),
              npc->pickNextDestDist + 0.5f);
}
}  // namespace

namespace {
TEST_F(Props, a_damage_zone_hurts_a_soldier_and_the_player_on_one_timer) {
    CharacterDamage* soldier = nullptr;
    Load({}, [&](Scene& s) {
        GameObject& zone = s.CreateGameObject("Fire");
        zone.transform().SetPosition({0, 1, 0});
        zone.AddComponent<BoxCollider>(glm::vec3(6, 3, 6)).SetIsTrigger(true);
        zone.AddComponent<DamageZone>();
        PartnerPlacement e;  // a friend: nobody shoots anybody here
        e.position = {1.5f, 0, 1.5f};
        e.followPlayer = false;
        GameObject* npc = SpawnNpc(s, e);
        ASSERT_NE(npc, nullptr);
        soldier = npc->GetComponent<CharacterDamage>();
    });
    ASSERT_NE(soldier, nullptr);
    player->invulnerable = false;
    const float npcStart = soldier->hitPoints;
    auto total = [&] { return (npcStart - soldier->hitPoints) + (100.0f - player->hitPoints); };
    player->hitPoints = 100;
    // One 1-point tick every 1.75 s, shared by both: never one each.
    std::vector<double> ticks;
    float last = total();
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Frames(1);
        if (total() == last) continue;
        EXPECT_NEAR(total() - last, 1.0f, 1e-4f);
        last = total();
        ticks.push_back(Time::time);
    }
    ASSERT_GE(ticks.size(), 3u);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 1.75, 0.02);
    // With the player gone the soldier takes every tick.
    Console::Get().Execute("teleport 20 0 20");
    const float npcBefore = soldier->hitPoints;
    Seconds(3.6f);
    EXPECT_NEAR(npcBefore - soldier->hitPoints, 2.0f, 1.0f);
}
}  // namespace
