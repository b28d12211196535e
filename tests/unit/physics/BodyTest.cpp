/*
 * Builds small scenes of bodies, colliders and joints, advances them in fixed steps of 0.02 s and
 * compares the outcome with values worked out by hand. Objects are made first, then given
 * colliders and a body. After that a test changes a velocity, transform or setting, runs Steps and
 * reads back positions, velocities or collision events. Events reach the tests through listener
 * components that write to a shared list or keep their own record. Where one test runs several
 * cases in the same world, the objects are set apart so that earlier ones do not disturb later
 * ones.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Ragdoll.h"

namespace {

class BodyTest : public PhysicsFixture {
  protected:
    // The top face lies at y = 0, as the box is 1 m high and centred at -0.5. A resting ball of
    // radius 0.5 or a 1 m crate therefore has its centre at 0.5. It has no Rigidbody, so it stays
    // put.
    GameObject& Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }
};

TEST_F(BodyTest, force_modes_change_velocity_as_documented) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one 0.02 s step from a push of 10 on a 2 kg body
    };
    // With mass 2 and a step of 0.02 s: Force gives 10 / 2 × 0.02 = 0.1, Acceleration ignores the
    // mass and gives 10 × 0.02 = 0.2, Impulse ignores the time and gives 10 / 2 = 5, and
    // VelocityChange ignores both.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // x grows before it is used, so the bodies start at 10, 20, 30 and 40. Earlier ones keep
        // drifting along +X and need the room.
        GameObject& go = Make("b", {x += 10.0f, 0, 0});
        go.AddComponent<SphereCollider>(0.5f);
        Rigidbody& rb = Body(go, 2.0f, false);
        rb.AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
        Steps(1);  // forces last one step, impulses are once
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
    }
}

TEST_F(BodyTest, dynamic_body_falls_and_writes_its_object_then_rests_on_the_ground) {
    Ground();
    GameObject& crate = Box("crate", {0, 3, 0}, {1, 1, 1});
    Rigidbody& rb = Body(crate);
    Steps(10);
    float y = crate.transform().position().y;
    EXPECT_LT(y, 3.0f);
    EXPECT_NEAR(rb.position().y, y, 1e-5f);
    // 3 s in all, ample for a drop of 2.5 m, which takes about 0.7 s, and for the crate to settle.
    Steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, moving_the_object_teleports_the_body_and_keeps_its_velocity) {
    GameObject& go = Make("ball", {0, 0, 0});
    go.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(go, 1.0f, false);
    rb.SetVelocity({1, 0, 0});
    Steps(1);
    go.transform().SetPosition({0, 10, 0});
    Steps(1);
    EXPECT_NEAR(go.transform().position().y, 10.0f, 1e-5f);
    // The first step's 0.02 m is wiped out by the new position, and the second step adds 1 m/s ×
    // 0.02 s again. A body that kept its old x would end at 0.04.
    EXPECT_NEAR(go.transform().position().x, 0.02f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(BodyTest, kinematic_body_follows_its_object_or_its_moves_and_pushes_dynamic_ones) {
    for (bool viaMove : {false, true}) {
        SCOPED_TRACE(viaMove ? "MovePosition" : "transform");
        float z = viaMove ? 5.0f : 0.0f;
        GameObject& paddle = Box("paddle", {0, 0, z}, {1, 1, 1});
        Rigidbody& kin = Body(paddle);
        kin.SetIsKinematic(true);
        GameObject& ball = Make("ball", {1.2f, 0, z});
        ball.AddComponent<SphereCollider>(0.5f);
        Rigidbody& rb = Body(ball, 1.0f, false);
        // The paddle advances 0.05 m a step and ends at x = 1, with its face at 1.5. A ball of
        // radius 0.5 pushed ahead of it must then be near 2 or beyond, and 1.9 leaves some slack.
        // At the start there is a gap of 0.2 m between them.
        for (int i = 0; i < 20; ++i) {
            glm::vec3 to(0.05f * static_cast<float>(i + 1), 0, z);
            if (viaMove) {
                kin.MovePosition(to);
            } else {
                paddle.transform().SetPosition(to);
            }
            Steps(1);
        }
        EXPECT_NEAR(paddle.transform().position().x, 1.0f, 1e-5f);
        EXPECT_GT(ball.transform().position().x, 1.9f);
        EXPECT_GT(rb.velocity().x, 0.0f);
    }
}

TEST_F(BodyTest, a_capsule_resized_every_step_keeps_its_contact_with_the_ground) {
    std::vector<std::string> events;
    Ground();
    GameObject& walker = Make("walker", {0, 1, 0});
    auto& capsule = walker.AddComponent<CapsuleCollider>(0.4f, 2.0f);
    // Its lowest point is 0.2 m above the body's centre, well clear of the ground, so the capsule
    // alone touches. It makes this a body of two shapes, one of which is then resized.
    walker.AddComponent<SphereCollider>(0.3f, glm::vec3(0, 0.5f, 0));
    Body(walker, 70.0f).SetFreezeRotation(true);
    walker.AddComponent<EventLog>(&events);
    Steps(30);
    ASSERT_EQ(std::count(events.begin(), events.end(), "walker.CollisionEnter:ground"), 1);
    events.clear();
    for (int i = 0; i < 40; ++i) {  // the bottom stays where it is, the top bobs
        float height = i % 2 ? 2.0f : 1.96f;
        capsule.SetHeight(height);
        // Moves the centre down by half of what the height loses: at 1.96 the centre is -0.02 and
        // the half height 0.98, so the bottom stays at -1.
        capsule.SetCenter({0, (height - 2.0f) * 0.5f, 0});
        Steps(1);
    }
    // One Stay for each of the 40 steps and no Exit: changing the shape must not end the contact
    // and start a new one.
    EXPECT_EQ(std::count(events.begin(), events.end(), "walker.CollisionStay:ground"), 40);
    EXPECT_EQ(std::count(events.begin(), events.end(), "walker.CollisionExit:ground"), 0);
    // Crouched: centred again and shorter, so the body settles lower.
    capsule.SetHeight(1.2f);
    capsule.SetCenter({0, 0, 0});
    Steps(40);
    // Half of the new height of 1.2. The bottom is now 0.6 below the centre, so the body drops
    // from 1.0 to 0.6.
    EXPECT_NEAR(walker.transform().position().y, 0.6f, 0.03f);
    EXPECT_NEAR(capsule.bounds().size().y, 1.2f, 1e-4f);
}

TEST_F(BodyTest, removing_the_body_leaves_its_colliders_static) {
    GameObject& rig = Box("rig", {0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = Body(rig);
    Steps(10);
    scene.Destroy(rb);
    // The removal has to be carried out before the collider is asked for its body and before the
    // next steps.
    scene.FlushDestroyed();
    EXPECT_EQ(rig.GetComponent<Collider>()->attachedRigidbody(), nullptr);
    float y = rig.transform().position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(rig.transform().position().y, y);
    RaycastHit hit;
    // There is no ground in this scene, so the ray can hit nothing but the rig. The collider must
    // still be in the world without its body.
    ASSERT_TRUE(Physics::Raycast(world, {0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, &rig);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(BodyTest, sleep_and_wake_up) {
    GameObject& go = Box("crate", {0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = Body(go, 1.0f, false);
    rb.SetVelocity({1, 0, 0});
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    Steps(5);
    // Awake, the body would have covered 5 × 0.02 = 0.1 m at 1 m/s.
    EXPECT_NEAR(go.transform().position().x, 0.0f, 1e-6f);
    rb.AddForce({0, 0, 1}, ForceMode::VelocityChange);  // a push wakes it
    EXPECT_FALSE(rb.IsSleeping());
    Steps(5);
    EXPECT_NEAR(go.transform().position().z, 0.1f, 1e-4f);
}

TEST_F(BodyTest, joints_hold_bodies_to_the_world) {
    struct Case {
        const char* what;
        bool hinge;
    };
    for (const Case& c : {Case{"fixed", false}, Case{"hinge", true}}) {
        SCOPED_TRACE(c.what);
        float z = c.hinge ? 5.0f : 0.0f;
        GameObject& bob = Make("bob", {1, 5, z});
        bob.AddComponent<SphereCollider>(0.2f);
        Body(bob);
        // No connected body is set on either joint, which ties the bob to a fixed point of the
        // world.
        Joint* j = nullptr;
        if (c.hinge) {
            j = &bob.AddComponent<HingeJoint>();
            // Turning about Z keeps the swing in the XY plane, which is why p.z is checked against
            // the starting z.
            j->SetAxis({0, 0, 1});
        } else {
            j = &bob.AddComponent<FixedJoint>();
        }
        j->SetAnchor({-1, 0, 0});  // the pivot, at (0, 5, z)
        Steps(25);                 // a quarter swing of this 1 m pendulum
        glm::vec3 p = bob.transform().position();
        // Holds for both joints: whether it swings or stays rigid, the bob remains 1 m from the
        // pivot.
        EXPECT_NEAR(glm::length(p - glm::vec3(0, 5, z)), 1.0f, 0.02f);
        EXPECT_NEAR(p.z, z, 0.01f);
        if (c.hinge) {
            EXPECT_LT(p.y, 4.5f);  // swung down about the hinge
        } else {
            EXPECT_NEAR(p.y, 5.0f, 0.02f);
        }
    }
}

TEST_F(BodyTest, stack_of_kinematic_bricks_released_to_dynamic_falls) {
    Ground();
    std::vector<Rigidbody*> bricks;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            GameObject& b =
                Box("brick", {static_cast<float>(col) - 1.0f, 2.0f + static_cast<float>(row), 0},
                    {0.95f, 0.95f, 0.95f});
            bricks.push_back(&Body(b, 5.0f));
            bricks.back()->SetIsKinematic(true);
        }
    }
    Steps(30);
    for (Rigidbody* b : bricks) EXPECT_GT(b->transform().position().y, 1.99f);  // held
    // The bodies are handed over as a plain list, with no skeleton or joints between them. GoLimp
    // has to make them dynamic all the same.
    Ragdoll wall(bricks);
    wall.GoLimp();
    std::vector<float> heldAt;
    for (Rigidbody* b : bricks) heldAt.push_back(b->transform().position().y);
    Steps(200);
    for (size_t i = 0; i < bricks.size(); ++i) {
        EXPECT_FALSE(bricks[i]->isKinematic());
        // The lowest row starts with its centre at 2 and comes to rest at 0.475, a drop of 1.525
        // m. Higher rows have slightly more to fall because the 0.05 m gaps between rows close, so
        // 1.4 fits all three.
        EXPECT_LT(bricks[i]->transform().position().y, heldAt[i] - 1.4f);  // down to the ground
    }
}

TEST_F(BodyTest, explosion_force_falls_off_with_distance_and_lifts_with_the_modifier) {
    auto ball = [&](glm::vec3 at) -> Rigidbody& {
        GameObject& go = Make("ball", at);
        go.AddComponent<SphereCollider>(0.5f);
        return Body(go, 1.0f, false);
    };
    Rigidbody& near = ball({2.5f, 0, 0});      // surface 2 m from the blast
    Rigidbody& far = ball({0, 0, 6.5f});       // surface 6 m away
    Rigidbody& beyond = ball({0, 0, -12.0f});  // outside the radius
    for (Rigidbody* rb : {&near, &far, &beyond})
        rb->AddExplosionForce(10.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse);
    // Distance counts from the blast to the ball's surface, 2.5 - 0.5 = 2, giving 10 × 0.8 = 8;
    // the far ball gets 10 × 0.4 = 4. With a mass of 1 the impulse equals the speed, and it shows
    // in velocity() without a step.
    EXPECT_NEAR(glm::length(near.velocity()), 10.0f * (1.0f - 2.0f / 10.0f), 1e-3f);
    EXPECT_NEAR(glm::length(far.velocity()), 10.0f * (1.0f - 6.0f / 10.0f), 1e-3f);
    EXPECT_NEAR(near.velocity().y, 0.0f, 1e-5f);
    EXPECT_EQ(beyond.velocity(), glm::vec3(0.0f));

    Rigidbody& lifted = ball({2.5f, 0, 10});
    // The modifier of 2.5 lowers the apparent origin to (0, -2.5, 10). From there the ball lies
    // 2.5 m across and 2.5 m up, so x and y get equal shares.
    lifted.AddExplosionForce(10.0f, {0, 0, 10}, 10.0f, 2.5f, ForceMode::Impulse);
    glm::vec3 v = lifted.velocity();
    EXPECT_NEAR(v.x, v.y, 1e-4f);  // blast seen from 2.5 m below: 45 degrees up
    EXPECT_GT(v.y, 0.0f);
}

TEST_F(BodyTest, ball_on_the_ground_reports_enter_stays_and_exit_with_contacts) {
    std::vector<std::string> events;
    Ground().AddComponent<EventLog>(&events);
    GameObject& ball = Make("ball", {0, 1.5f, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    Rigidbody& rb = Body(ball);
    auto& log = ball.AddComponent<EventLog>(&events);
    rb.SetVelocity({0, -5, 0});
    // Ends with the first step that logs something, so the list holds the Enter events and no
    // later Stay. The limit of 30 steps keeps a missed contact from looping forever.
    for (int i = 0; i < 30 && events.empty(); ++i) Steps(1);
    // Both objects write to the same list. Sorting makes the check independent of which side is
    // told first.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"ball.CollisionEnter:ground",
                                                "ground.CollisionEnter:ball"}));
    ASSERT_FALSE(log.last.contacts.empty());
    const ContactPoint& cp = log.last.contacts[0];
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
    EXPECT_EQ(log.last.collider, scene.Find("ground")->GetComponent<Collider>());
    EXPECT_GT(log.last.relativeVelocity.y, 4.0f);  // the ground comes up at the falling ball
    events.clear();
    Steps(3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ball.CollisionStay:ground"), 3);
    events.clear();
    ball.transform().SetPosition({0, 5, 0});
    // The Exit must come in the first step after the teleport, on both sides.
    Steps(1);
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events,
              (std::vector<std::string>{"ball.CollisionExit:ground", "ground.CollisionExit:ball"}));
}

TEST_F(BodyTest, a_listener_attached_to_a_pair_nobody_heard_gets_its_contacts_next_step) {
    Ground();
    GameObject& ball = Make("ball", {0, 0.6f, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    Body(ball);
    Steps(10);  // at rest on the ground, with no one listening on either side
    std::vector<std::string> events;
    auto& log = ball.AddComponent<EventLog>(&events);
    Steps(1);
    // Stay, not Enter, since the contact began before the listener was there. The contact data
    // must be filled in on this same step, although nobody had asked for it until now.
    EXPECT_EQ(events, (std::vector<std::string>{"ball.CollisionStay:ground"}));
    ASSERT_FALSE(log.last.contacts.empty());
    EXPECT_NEAR(log.last.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(log.last.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(log.last.impulse.y, 0.0f);  // the ground holds the ball up
}

// Keeps the set of colliders its object touches from the events alone, and counts events that
// contradict it: an Enter for a pair already touching, a Stay or Exit for one that is not.
class TouchBook : public Component {
  public:
    void OnCollisionEnter(const Collision& c) override {
        // insert reports false when the collider is already in the set, which means a second Enter
        // without an Exit between.
        if (!touching.insert(c.collider).second) ++faults;
    }
    void OnCollisionStay(const Collision& c) override {
        if (!touching.count(c.collider)) ++faults;
    }
    void OnCollisionExit(const Collision& c) override {
        // erase returns how many entries it removed, and 0 means an Exit for a collider that was
        // not touching.
        if (touching.erase(c.collider) != 1) ++faults;
    }
    // The pointers serve as keys and are not followed here.
    std::set<const Collider*> touching;
    int faults = 0;
};

TEST_F(BodyTest, hundreds_of_pairs_begin_and_end_once_each_as_a_pile_settles_and_scatters) {
    Ground();
    std::vector<TouchBook*> books;
    std::vector<GameObject*> balls;
    for (int i = 0; i < 150; ++i) {
        // Layers of 6 × 6 balls, 1 m apart in height. Ball 40 is in layer 1, column 4, row 0, at
        // (1.1, 1.6, -2.5). Neighbours are 0.9 m apart but 1 m wide, so they start overlapping and
        // push each other away, which makes and breaks many contacts.
        GameObject& ball = Make("ball", {float(i % 6) * 0.9f - 2.5f, 0.6f + float(i / 36) * 1.0f,
                                         float((i / 6) % 6) * 0.9f - 2.5f});
        ball.AddComponent<SphereCollider>(0.5f);
        Body(ball);
        books.push_back(&ball.AddComponent<TouchBook>());
        balls.push_back(&ball);
    }
    Steps(60);
    size_t pairs = 0;
    // A pair of balls is counted twice, once in each book, while a ball on the ground counts once.
    for (TouchBook* b : books) pairs += b->touching.size();
    EXPECT_GT(pairs, 150u);  // every ball rests on the ground or on others
    // Half the balls leave, one by one over the steps, then the rest at once.
    for (size_t i = 0; i < balls.size(); i += 2) {
        // Far outside the 40 m ground and 6 m from the next ball to leave, so nothing is touched
        // again after the move.
        balls[i]->transform().SetPosition({float(i) * 3.0f, 50.0f, 100.0f});
        Steps(1);
    }
    for (size_t i = 1; i < balls.size(); i += 2)
        balls[i]->transform().SetPosition({float(i) * 3.0f, 50.0f, -100.0f});
    Steps(1);
    // With no faults and an empty set, each Enter was answered by exactly one Exit, for contacts
    // that ended singly as well as for those that ended together in the last step.
    for (TouchBook* b : books) {
        EXPECT_EQ(b->faults, 0);
        EXPECT_TRUE(b->touching.empty());
    }
}

TEST_F(BodyTest, colliders_on_child_objects_belong_to_the_parent_body) {
    Ground();
    GameObject& cart = Box("cart", {0, 2, 0}, {1, 0.2f, 1});
    Rigidbody& rb = Body(cart);
    GameObject& mast = Make("mast", {0, 2.6f, 0}, &cart.transform());
    mast.AddComponent<BoxCollider>(glm::vec3(0.2f, 1.0f, 0.2f));
    // The mast has no body of its own, so its collider must find the one on the parent.
    EXPECT_EQ(mast.GetComponent<Collider>()->attachedRigidbody(), &rb);
    RaycastHit hit;
    // At y = 2.9 the ray passes above the cart, whose top is at 2.1, and meets the mast, which
    // reaches from 2.1 to 3.1. The hit names the child as object and the parent's body as
    // rigidbody.
    ASSERT_TRUE(Physics::Raycast(world, {-3, 2.9f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject, &mast);
    EXPECT_EQ(hit.rigidbody, &rb);
    Steps(100);
    // The body fell as one: the mast still stands 0.6 m above the cart.
    EXPECT_LT(cart.transform().position().y, 1.0f);
    EXPECT_NEAR(mast.transform().position().y - cart.transform().position().y, 0.6f, 1e-4f);
}

TEST_F(BodyTest, ragdoll_goes_limp_from_the_bones_current_pose) {
    GameObject& root = Make("npc", {0, 0, 0});
    GameObject& hips = Make("hips", {0, 1, 0}, &root.transform());
    hips.AddComponent<CapsuleCollider>(0.15f, 0.4f);
    GameObject& thigh = Make("thigh", {0, 0.6f, 0}, &hips.transform());
    thigh.AddComponent<CapsuleCollider>(0.1f, 0.4f);
    Body(hips, 10.0f).SetIsKinematic(true);
    Body(thigh, 5.0f).SetIsKinematic(true);
    auto& joint = thigh.AddComponent<CharacterJoint>();
    joint.SetConnectedBody(hips.GetComponent<Rigidbody>());
    // The thigh's centre is at y = 0.6, so the anchor is at 0.8. That is the point 0.2 below the
    // centre of the hips, which the check after the fall uses from the other side.
    joint.SetAnchor({0, 0.2f, 0});
    Steps(5);
    Ragdoll ragdoll = Ragdoll::Of(root);
    ASSERT_EQ(ragdoll.bodies().size(), 2u);
    // The animation moves the bones after the last step; going limp keeps that pose.
    root.transform().SetPosition({3, 0, 0});
    ragdoll.GoLimp();
    EXPECT_TRUE(ragdoll.limp());
    // Read before another step runs, so GoLimp itself must have brought the bodies to the moved
    // bones.
    EXPECT_NEAR(hips.GetComponent<Rigidbody>()->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(thigh.GetComponent<Rigidbody>()->position().x, 3.0f, 1e-5f);
    // The 3 m jump must not count as motion: over one step it would amount to 150 m/s.
    EXPECT_EQ(thigh.GetComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));
    Steps(20);
    EXPECT_LT(hips.transform().position().y, 0.9f);
    // The joint holds the thigh's anchor to the hips as they fall.
    glm::vec3 anchor = thigh.transform().TransformPoint({0, 0.2f, 0});
    EXPECT_LT(glm::length(anchor - hips.transform().TransformPoint({0, -0.2f, 0})), 0.05f);
    ragdoll.FollowAnimation();
    EXPECT_TRUE(hips.GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(BodyTest, bad_sizes_and_masses_are_clamped_and_logged_once) {
    // Created before the bad shapes, so that messages logged while they are being built are caught
    // too.
    Log::Capture capture;
    Ground();
    // Two bad sizes on one collider, a zero and a NaN, still have to give a single message.
    GameObject& flat = Box("flat", {0, 3, 0}, {1, 0, std::nanf("")});
    GameObject& ghost = Make("ghost", {3, 3, 0});
    ghost.AddComponent<SphereCollider>(-1.0f);
    Rigidbody& rb = Body(ghost, 0.0f);
    // Many steps with the same bad values, to show that the message is not repeated on each one.
    Steps(20);
    EXPECT_EQ(capture.Count("BoxCollider on 'flat'"), 1u);
    EXPECT_EQ(capture.Count("SphereCollider on 'ghost'"), 1u);
    EXPECT_EQ(capture.Count("Rigidbody on 'ghost': mass 0"), 1u);
    EXPECT_TRUE(rb.isKinematic());
    EXPECT_NEAR(ghost.transform().position().y, 3.0f, 1e-6f);  // kinematic: stays
    EXPECT_NEAR(flat.GetComponent<Collider>()->bounds().size().y, Collider::kMinSize, 1e-7f);
    rb.SetVelocity({std::nanf(""), 0, 0});
    rb.AddForce({0, INFINITY, 0});
    Steps(1);
    EXPECT_TRUE(Vec3::IsFinite(ghost.transform().position()));
}

TEST_F(BodyTest, materials_combine_friction_and_bounce_by_the_stronger_rule) {
    Box("ground", {0, -0.5f, 0}, {100, 1, 100});
    auto slide = [&](PhysicMaterial m, float x) {
        GameObject& b = Box("slider", {x, 0.5f, 0}, {1, 1, 1});
        b.GetComponent<Collider>()->SetMaterial(m);
        Rigidbody& rb = Body(b);
        rb.SetVelocity({0, 0, 4});
        return &rb;
    };
    PhysicMaterial ice;
    ice.dynamicFriction = 0.0f;
    // Minimum takes the lower of the two frictions, 0, whatever the ground has. An average would
    // leave half of the ground's friction and slow the slider.
    ice.frictionCombine = PhysicMaterialCombine::Minimum;  // beats the ground's average
    Rigidbody* slippery = slide(ice, 0.0f);
    Rigidbody* plain = slide(PhysicMaterial{}, 5.0f);
    GameObject& ball = Make("ball", {10, 2, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    PhysicMaterial rubber;
    rubber.bounciness = 1.0f;
    rubber.bounceCombine = PhysicMaterialCombine::Maximum;
    ball.GetComponent<Collider>()->SetMaterial(rubber);
    Rigidbody& bouncer = Body(ball);
    float highestAfterBounce = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        // The ball starts at 2, above the height asked for below, so its height counts only once
        // it has turned upwards.
        if (bouncer.velocity().y > 0.0f) bounced = true;
        if (bounced)
            highestAfterBounce = std::max(highestAfterBounce, ball.transform().position().y);
    }
    EXPECT_GT(slippery->velocity().z, 3.9f);
    EXPECT_LT(plain->velocity().z, 0.5f);
    // The ball's lowest point falls 1.5 m. Rebounding at half the speed would lift it a quarter of
    // that, to 0.5 + 0.375 = 0.875, so passing 1.5 shows that the full bounce was used.
    EXPECT_GT(highestAfterBounce, 1.5f);
}

}  // namespace
