// What a soldier does over time: patrols, turning to face a point, leaving the level at start,
// staying put off the navmesh, and a fight between two hostile sides.
#include "NpcFixture.h"
#include "engine/core/Maths.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/WaypointGroup.h"

namespace {
// Runs the real engine frame by frame and checks where soldiers end up, which coroutines run and
// who is left in the registry. Each test calls Arena() first, because that sets the scene and
// registry that spawning and checks rely on. The patrol tests spawn through Patroller and then let
// Visits both advance the time and record the route. The others use Soldier, or a loose body part,
// and step the frames themselves where time has to pass.
class Behaviour : public NpcFixture {
  protected:
    // A rifleman on the route A (0,0,6), B (6,0,6), C (12,0,6), running between points.
    AI& Patroller(bool once) {
        EnemyPlacement e;
        e.kind = "rifleman";
        e.position = {0, 0, 0};
        PatrolRoute route;
        route.waypoints = {{0, 0, 6}, {6, 0, 6}, {12, 0, 6}};
        route.patrolOnce = once;
        route.walkOnPatrol = false;
        // Counts from one here: 1 makes the patrol start at index 0, point A.
        route.firstWaypoint = 1;
        e.patrol = route;
        return *SpawnNpc(*scene, e)->GetComponent<AI>();
    }
    // The waypoints the NPC heads for, in order of change, by index in the route.
    std::vector<int> Visits(AI& ai, float seconds) {
        std::vector<int> order;
        // Null at first, so the starting waypoint counts as a change and opens the list.
        Transform* last = nullptr;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            // Compares only with the previous waypoint, so a point visited again on the way back
            // is listed again. The check comes before the frame, so a change made in the last
            // frame is not recorded.
            if (ai.curWayPoint != last) {
                last = ai.curWayPoint;
                order.push_back(ai.waypointGroup->IndexOf(last));
            }
            Frames(1);
        }
        return order;
    }
};

TEST_F(Behaviour, a_patrol_walks_its_route_back_and_forth) {
    Arena();
    AI& ai = Patroller(false);
    const std::vector<int> order = Visits(ai, 20.0f);
    // Must stop the test if it fails, since the next check reads six entries from begin().
    ASSERT_GE(order.size(), 6u);
    // The end point C appears once: the route turns from 2 straight to 1, and from 0 to 1 again.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6),
              (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

TEST_F(Behaviour, a_patrol_once_stops_at_the_last_point_and_guards_it) {
    Arena();
    AI& ai = Patroller(true);
    // Compares the whole list, so turning back to B within the 14 s would add a fourth entry and
    // fail.
    EXPECT_EQ(Visits(ai, 14.0f), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ai.IsRunning("StandWatch"));
    EXPECT_FALSE(ai.IsRunning("Patrol"));
    // The guard post is the waypoint itself, while the soldier only has to stand within
    // pickNextDestDist of it on the ground plane.
    EXPECT_EQ(ai.startPosition, glm::vec3(12, 0, 6));
    EXPECT_LT(Flat(ai.transform().position(), {12, 0, 6}), ai.pickNextDestDist);
}

TEST_F(Behaviour, it_turns_to_face_a_point_lying_exactly_along_a_world_axis) {
    Arena();
    AI& ai = Soldier("rifleman", {0, 0, 0}, 2, 90.0f);  // facing +X
    Frames(2);
    // Ends the soldier's own cycles, which could otherwise turn it while the rotation is measured.
    ai.StopAllCoroutines();
    // The name given here is the one IsRunning looks up below.
    ai.StartCoroutine("RotateTowards", ai.RotateTowards({0, 0, 10}, 20.0f, 2.0f, false));
    Seconds(1.0f);
    // Halfway through the 2 s the quarter turn from +X to +Z must be nearly done: a dot product of
    // 0.999 is about 2.6 degrees off.
    EXPECT_GT(glm::dot(ai.transform().forward(), glm::vec3(0, 0, 1)), 0.999f);
    Seconds(1.5f);  // the turn ends after its 2 s
    EXPECT_FALSE(ai.IsRunning("RotateTowards"));
    EXPECT_FALSE(ai.turning);
}

TEST_F(Behaviour, one_removed_at_start_leaves_the_registry_and_the_level) {
    Arena();
    AI& stays = Soldier("rifleman", {3, 0, 0});
    // The callback runs inside Soldier's batch, so the zero chance is set before the batch ends
    // and the soldier starts.
    Soldier("rifleman", {-3, 0, 0}, 2, 0.0f, [](AI& ai) { ai.randomSpawnChance = 0.0f; });
    Frames(3);
    ASSERT_EQ(registry->Npcs.size(), 1u);
    EXPECT_EQ(registry->Npcs[0], &stays);
    EXPECT_EQ(registry->enemiesAlive(), 1);
}

TEST_F(Behaviour, off_the_navmesh_it_says_so_and_stays_inert) {
    Arena();
    // Opened before the spawn because the message is logged during it; no frame runs in this test.
    Log::Capture log;
    AI& ai = Soldier("rifleman", {200, 0, 200});
    EXPECT_TRUE(log.Contains(
        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
        "reposition NPC closer to navmesh."));
    EXPECT_FALSE(ai.IsRunning("StandWatch"));
    EXPECT_FALSE(ai.IsRunning("Patrol"));
}

TEST_F(Behaviour, a_body_part_without_its_owner_says_so_and_takes_nothing) {
    Arena();
    GameObject& part = scene->CreateGameObject("Loose part");
    LocationDamage& loose = part.AddComponent<LocationDamage>();
    Log::Capture log;
    // The hit is flagged as the player's, so a kill wrongly credited to it would show in
    // totalKill.
    loose.ApplyDamage(50.0f, glm::vec3(0, 0, 1), glm::vec3(0), nullptr, true, false);
    EXPECT_EQ(log.Count("<color=red>LocationDamage:</color> NPC body part hit without reference "
                        "to its main AI script component, please set reference in inspector."),
              1u);
    EXPECT_EQ(GlobalConstant::totalKill, 0);
}

TEST_F(Behaviour, two_sides_close_in_shoot_from_within_range_and_one_dies) {
    Arena();
    // They start 24 m apart, facing each other, in factions 2 and 3.
    AI& red = Soldier("rifleman", {0, 0, -12}, 2, 0.0f);
    AI& blue = Soldier("rifleman", {0, 0, 12}, 3, 180.0f);
    float firstShotDistance = -1.0f;
    const bool someoneDied = RunUntil(
        [&] {
            // RunUntil calls this before each frame, so the distance is taken right after the
            // frame with the first shot, and the -1 mark keeps later shots from overwriting it.
            const int shots =
                red.NPCAttackComponent->shotsTotal() + blue.NPCAttackComponent->shotsTotal();
            if (shots > 0 && firstShotDistance < 0.0f)
                firstShotDistance =
                    Vec3::Distance(red.transform().position(), blue.transform().position());
            return GlobalConstant::totalKill > 0;
        },
        60.0f);
    ASSERT_TRUE(someoneDied);
    // Rules out the -1 mark, which would pass the range check below without a shot having been
    // recorded.
    EXPECT_GT(firstShotDistance, 0.0f);
    EXPECT_LT(firstShotDistance, red.shootRange) << "they closed in before shooting";
    EXPECT_EQ(registry->Npcs.size(), 1u);
}
}  // namespace
