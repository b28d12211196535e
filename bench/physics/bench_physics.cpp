// Physics figures: our layer against the same work done directly on Bullet, in the same run.
//   raycasts: 10,000 closest-hit rays into a field of 2,000 static boxes
//   step:     one step with 300 awake dynamic boxes falling into a pile on the ground
// Times are this thread's CPU clock. The ratios sum each piece's best over the rounds; the
// `_min`/`_median`/`_max` lines beside them give the spread of the whole-round ratios.
// Prints `physics.<figure> = VALUE UNIT` lines for scripts/bench.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../CpuClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Clock = ThreadCpuClock;
constexpr float kStep = 0.02f;  // s, the game's fixed step
constexpr int kStaticBoxes = 2000;
constexpr int kRays = 10000;
constexpr size_t kRaysPerChunk = 250;
constexpr float kRayLength = 100.0f;  // m
constexpr int kBodies = 300;
constexpr int kPileSteps = 60;  // 1.2 s of falling and piling up: every body stays awake
constexpr int kRounds = 15;     // best of, alternating ours and Bullet's

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Ours over Bullet's, round by round.
struct RoundRatios {
    std::vector<double> ours, bullet;
    void Print(const char* name) const {
        std::vector<double> r;
        for (size_t i = 0; i < ours.size(); ++i) r.push_back(ours[i] / bullet[i]);
        std::sort(r.begin(), r.end());
        std::printf("physics.%s_round_min = %.3f x\n", name, r.front());
        std::printf("physics.%s_round_median = %.3f x\n", name, r[r.size() / 2]);
        std::printf("physics.%s_round_max = %.3f x\n", name, r.back());
    }
};

struct BoxSpec {
    glm::vec3 position;
    glm::vec3 size;
    float yaw;  // radians
};

struct RaySpec {
    glm::vec3 origin;
    glm::vec3 direction;
};

// The same Bullet set-up our world uses, driven directly: its pool sizes, and static objects
// re-boxed only when they move.
btDefaultCollisionConstructionInfo RawPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct RawWorld {
    btDefaultCollisionConfiguration config{RawPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
    }
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
    void AddStatic(const BoxSpec& b) {
        shapes.push_back(std::make_unique<btBoxShape>(
            btVector3(b.size.x * 0.5f, b.size.y * 0.5f, b.size.z * 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), b.yaw),
                                         btVector3(b.position.x, b.position.y, b.position.z)));
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    void AddBody(const BoxSpec& b, float mass) {
        shapes.push_back(std::make_unique<btBoxShape>(
            btVector3(b.size.x * 0.5f, b.size.y * 0.5f, b.size.z * 0.5f)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion(btVector3(0, 1, 0), b.yaw),
                        btVector3(b.position.x, b.position.y, b.position.z))));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(),
                                                      shapes.back().get(), inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
};

std::vector<BoxSpec> StaticField(std::mt19937& rng) {
    std::uniform_real_distribution<float> xz(-50.0f, 50.0f), y(0.0f, 10.0f), size(0.5f, 2.0f),
        yaw(0.0f, 3.14159f);
    std::vector<BoxSpec> out;
    for (int i = 0; i < kStaticBoxes; ++i)
        out.push_back({{xz(rng), y(rng), xz(rng)}, {size(rng), size(rng), size(rng)}, yaw(rng)});
    return out;
}

std::vector<RaySpec> Rays(std::mt19937& rng) {
    std::uniform_real_distribution<float> xz(-50.0f, 50.0f), y(0.0f, 10.0f), d(-1.0f, 1.0f);
    std::vector<RaySpec> out;
    for (int i = 0; i < kRays; ++i) {
        glm::vec3 dir(d(rng), d(rng) * 0.3f, d(rng));
        if (glm::length(dir) < 1e-3f) dir = glm::vec3(1, 0, 0);
        out.push_back({{xz(rng), y(rng), xz(rng)}, glm::normalize(dir)});
    }
    return out;
}

std::vector<BoxSpec> Pile() {
    std::vector<BoxSpec> out;
    for (int i = 0; i < kBodies; ++i) {
        int layer = i / 100, row = (i % 100) / 10, col = i % 10;
        float jitter = 0.05f * static_cast<float>((i * 7) % 5);
        out.push_back(
            {{static_cast<float>(col) * 1.1f - 5.0f + jitter,
              1.0f + static_cast<float>(layer) * 1.5f, static_cast<float>(row) * 1.1f - 5.0f},
             {0.8f, 0.8f, 0.8f},
             0.1f * static_cast<float>(i % 7)});
    }
    return out;
}

const BoxSpec kGround{{0, -0.5f, 0}, {60, 1, 60}, 0.0f};

void Place(GameObject& go, const BoxSpec& b) {
    go.transform().SetPositionAndRotation(b.position, glm::angleAxis(b.yaw, glm::vec3(0, 1, 0)));
}

void RaycastFigures() {
    std::mt19937 rng(1234);
    const std::vector<BoxSpec> field = StaticField(rng);
    const std::vector<RaySpec> rays = Rays(rng);

    Scene scene("Bench", 0);
    PhysicsWorld& world = PhysicsWorld::For(scene);
    for (const BoxSpec& b : field) {
        GameObject& go = scene.CreateGameObject("box");
        Place(go, b);
        go.AddComponent<BoxCollider>(b.size);
    }
    RawWorld raw;
    for (const BoxSpec& b : field) raw.AddStatic(b);
    for (int i = 0; i < 10; ++i) {  // both broadphases settle their trees
        world.Step(kStep);
        raw.world.stepSimulation(kStep, 0, kStep);
    }

    // Ours and Bullet's take turns chunk by chunk, and each chunk keeps its best time over the
    // rounds, so a burst of load elsewhere on the machine hits both sides alike.
    const size_t chunks = rays.size() / kRaysPerChunk;
    std::vector<double> bestOurs(chunks, 1e30), bestBullet(chunks, 1e30);
    int oursHits = 0, bulletHits = 0;
    RoundRatios rounds;
    auto runOurs = [&](size_t c) {
        RaycastHit hit;
        for (size_t i = c * kRaysPerChunk; i < (c + 1) * kRaysPerChunk; ++i)
            oursHits += Physics::Raycast(world, rays[i].origin, rays[i].direction, hit, kRayLength);
    };
    auto runBullet = [&](size_t c) {
        for (size_t i = c * kRaysPerChunk; i < (c + 1) * kRaysPerChunk; ++i) {
            const RaySpec& r = rays[i];
            btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            glm::vec3 e = r.origin + r.direction * kRayLength;
            btVector3 to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            raw.world.rayTest(from, to, cb);
            bulletHits += cb.hasHit();
        }
    };
    for (int round = 0; round < kRounds; ++round) {
        oursHits = bulletHits = 0;
        rounds.ours.push_back(0.0);
        rounds.bullet.push_back(0.0);
        for (size_t c = 0; c < chunks; ++c) {
            for (int turn = 0; turn < 2; ++turn) {
                bool mine = (turn == 0) == (round % 2 == 0);
                auto t0 = Clock::now();
                if (mine) {
                    runOurs(c);
                } else {
                    runBullet(c);
                }
                double t = Seconds(t0, Clock::now());
                double& best = mine ? bestOurs[c] : bestBullet[c];
                best = std::min(best, t);
                (mine ? rounds.ours : rounds.bullet).back() += t;
            }
        }
    }
    double ours = 0.0, bullet = 0.0;
    for (size_t c = 0; c < chunks; ++c) {
        ours += bestOurs[c];
        bullet += bestBullet[c];
    }
    std::printf("physics.raycast_10k_ms = %.3f ms\n", ours * 1e3);
    std::printf("physics.raycast_10k_bullet_ms = %.3f ms\n", bullet * 1e3);
    // Ours skips boxes a ray starts inside, so the counts differ by a little.
    std::printf("physics.raycast_hits = %d rays\n", oursHits);
    std::printf("physics.raycast_hits_bullet = %d rays\n", bulletHits);
    std::printf("physics.raycast_ratio_vs_bullet = %.3f x\n", ours / bullet);
    rounds.Print("raycast_ratio_vs_bullet");

    // With nothing moving, a step costs the stamp check of every static collider.
    const int idleSteps = 200;
    double idle = 1e30, idleRaw = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Clock::now();
        for (int i = 0; i < idleSteps; ++i) world.Step(kStep);
        idle = std::min(idle, Seconds(t0, Clock::now()) / idleSteps);
        t0 = Clock::now();
        for (int i = 0; i < idleSteps; ++i) raw.world.stepSimulation(kStep, 0, kStep);
        idleRaw = std::min(idleRaw, Seconds(t0, Clock::now()) / idleSteps);
    }
    std::printf("physics.step_2000_static_idle_us = %.2f us\n", idle * 1e6);
    std::printf("physics.step_2000_static_idle_bullet_us = %.2f us\n", idleRaw * 1e6);
    world.BeginUnload();
}

// One round: both worlds built from the same pile, then stepped in turn, step by step.
void PileRound(const std::vector<BoxSpec>& pile, int round, std::vector<double>& bestOurs,
               std::vector<double>& bestBullet, RoundRatios& rounds) {
    Scene scene("Bench", 0);
    PhysicsWorld& world = PhysicsWorld::For(scene);
    GameObject& ground = scene.CreateGameObject("ground");
    Place(ground, kGround);
    ground.AddComponent<BoxCollider>(kGround.size);
    for (const BoxSpec& b : pile) {
        GameObject& go = scene.CreateGameObject("crate");
        Place(go, b);
        go.AddComponent<BoxCollider>(b.size);
        go.AddComponent<Rigidbody>().SetMass(1.0f);
    }
    world.SyncTransforms();  // built before the clock starts

    RawWorld raw;
    raw.AddStatic(kGround);
    for (const BoxSpec& b : pile) raw.AddBody(b, 1.0f);
    // What our bodies get by default: the default material's friction, a little angular drag.
    for (auto& b : raw.bodies) {
        b->setFriction(std::sqrt(0.6f));
        b->setDamping(0.0f, 1.0f - std::exp(-0.05f));
    }
    raw.statics[0]->setFriction(std::sqrt(0.6f));

    rounds.ours.push_back(0.0);
    rounds.bullet.push_back(0.0);
    for (int i = 0; i < kPileSteps; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            bool mine = (turn == 0) == (round % 2 == 0);
            auto t0 = Clock::now();
            if (mine) {
                world.Step(kStep);
            } else {
                raw.world.stepSimulation(kStep, 0, kStep);
            }
            double t = Seconds(t0, Clock::now());
            double& best =
                mine ? bestOurs[static_cast<size_t>(i)] : bestBullet[static_cast<size_t>(i)];
            best = std::min(best, t);
            (mine ? rounds.ours : rounds.bullet).back() += t;
        }
    }
    world.BeginUnload();
}

void StepFigures() {
    const std::vector<BoxSpec> pile = Pile();
    std::vector<double> bestOurs(kPileSteps, 1e30), bestBullet(kPileSteps, 1e30);
    RoundRatios rounds;
    for (int round = 0; round < kRounds; ++round)
        PileRound(pile, round, bestOurs, bestBullet, rounds);
    double ours = 0.0, bullet = 0.0;
    for (int i = 0; i < kPileSteps; ++i) {
        ours += bestOurs[static_cast<size_t>(i)];
        bullet += bestBullet[static_cast<size_t>(i)];
    }
    ours /= kPileSteps;
    bullet /= kPileSteps;
    std::printf("physics.step_300_bodies_ms = %.3f ms\n", ours * 1e3);
    std::printf("physics.step_300_bodies_bullet_ms = %.3f ms\n", bullet * 1e3);
    std::printf("physics.step_ratio_vs_bullet = %.3f x\n", ours / bullet);
    rounds.Print("step_ratio_vs_bullet");
}

}  // namespace

// `bench_physics step` or `bench_physics rays` runs one half alone (for profiling).
int main(int argc, char** argv) {
    Log::SetDebugVisible(false);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only != "step") RaycastFigures();
    if (only != "rays") StepFigures();
    return 0;
}
