/*
 * Exercises particle emission, ageing, motion, the editing of live particles and the limits on
 * their number. Tests either let Play emit as frames of 0.02 s go by, or call Emit for an exact
 * count and inspect the particles directly. All systems share one live-particle count in the
 * render registry, which the budget test reads.
 */
#include "HeadlessFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

namespace {
class ParticleSystemTest : public HeadlessFixture {
  protected:
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        HeadlessFixture::SetUp();
        Load([this](Scene& s) {
            ps = &s.CreateGameObject("Smoke").AddComponent<ParticleSystem>();
            // With no steady rate, a test gets just the particles it asks for unless it sets a
            // rate itself.
            ps->emissionRate = 0;
        });
    }
};

TEST_F(ParticleSystemTest, rate_and_bursts_emit_on_game_time_and_particles_die_of_age) {
    ps->emissionRate = 50;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0.3f, 7}};
    ps->Play();
    Frames(10);  // 0.2 s
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    Frames(10);  // 0.4 s: the burst at 0.3 s has fired
    // A rate of 50 over 0.4 s gives 20, plus the burst of 7. The 0.5 s lifetime means none has
    // died yet; the margin of 1 allows for rounding of the time steps.
    EXPECT_NEAR(ps->particleCount(), 20 + 7, 1);
    Time::timeScale = 0;  // paused: nothing moves, nothing is born or dies
    const int frozen = ps->particleCount();
    const glm::vec3 where = ps->particles().front().position;
    Frames(30);
    EXPECT_EQ(ps->particleCount(), frozen);
    EXPECT_EQ(ps->particles().front().position, where);
    Time::timeScale = 1;
    ps->Stop();
    EXPECT_TRUE(ps->IsAlive());  // stopped emitting, particles still live
    // 0.52 s is just longer than the lifetime, so even a particle born right before Stop is gone.
    Frames(26);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, a_one_shot_system_ends_after_its_duration) {
    ps->loop = false;
    ps->duration = 0.2f;
    ps->emissionRate = 100;
    ps->startLifetime = 0.1f;
    ps->Play();
    Frames(11);  // just past 0.2 s (ten steps of 0.02 add up to a hair under it)
    EXPECT_FALSE(ps->isEmitting());
    // Another 0.12 s outlasts the 0.1 s lifetime of the last particles, which is when the system
    // stops being alive.
    Frames(6);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, gravity_speed_and_cone_shape_the_motion) {
    ps->transform().SetEulerAngles({-90, 0, 0});  // forward is up
    ps->startSpeed = 4;
    ps->shapeAngle = 0;
    ps->gravityModifier = 1;
    // World space keeps y as the world's up axis; in local space the object's turn would change
    // what y means.
    ps->simulationSpace = ParticleSpace::World;
    ps->Emit(1);
    Frames(25);  // 0.5 s
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, 4.0f - 9.81f * 0.5f, 1e-3f);
    // The exact height is 2 - 1.226 = 0.774. Stepping at 0.02 s can be off by about 9.81 * 0.5 *
    // 0.02 / 2 = 0.049, which the tolerance covers.
    EXPECT_NEAR(p.position.y, 4.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.06f);  // stepped, not exact
    EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);

    ps->Clear();
    ps->shapeAngle = 30;
    // No frame runs after this, so the velocities are still those at birth, before gravity bends
    // them out of the cone.
    ps->Emit(200);
    for (const Particle& q : ps->particles())
        EXPECT_GE(glm::dot(glm::normalize(q.velocity), glm::vec3(0, 1, 0)),
                  std::cos(glm::radians(30.0f)) - 1e-4f);
}

TEST_F(ParticleSystemTest, local_particles_move_with_the_object_world_ones_stay) {
    ps->startSpeed = 0;
    ps->Emit(1);
    // Both systems sit on one object, so a single move tests the two spaces side by side.
    ParticleSystem& world = ps->gameObject().AddComponent<ParticleSystem>();
    world.emissionRate = 0;
    world.startSpeed = 0;
    world.simulationSpace = ParticleSpace::World;
    world.Emit(1);
    ps->transform().SetPosition({3, 0, 0});
    EXPECT_EQ(ps->particles()[0].position, glm::vec3(0.0f));    // relative to the object
    EXPECT_EQ(world.particles()[0].position, glm::vec3(0.0f));  // where it was born
}

TEST_F(ParticleSystemTest, read_edit_and_write_back_live_particles) {
    ps->startLifetime = 2;
    ps->Emit(5);
    Particle buffer[256];
    const int n = ps->GetParticles(buffer, 256);
    ASSERT_EQ(n, 5);
    buffer[n - 1].velocity = {0, 0, 9};  // the newest one, as an effect re-aims it
    buffer[0].remainingLifetime = 0;     // and one killed
    // Writing back drops the particle with no lifetime left at once, without a frame, and keeps
    // the order of the rest.
    ps->SetParticles(buffer, n);
    ASSERT_EQ(ps->particleCount(), 4);
    EXPECT_EQ(ps->particles().back().velocity, glm::vec3(0, 0, 9));
    EXPECT_EQ(ps->GetParticles(buffer, 2), 2);  // never more than asked for
}

TEST_F(ParticleSystemTest, colour_and_size_over_lifetime) {
    ps->startLifetime = 1;
    ps->startColor = {1, 1, 1, 1};
    ps->colorOverLifetime = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}};
    ps->endSize = 3;
    ps->Emit(1);
    Frames(25);
    const Particle& p = ps->particles()[0];
    const glm::vec4 c = ps->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    // Half the lifetime has passed, so the size is midway between 1 and 3.
    EXPECT_NEAR(ps->SizeOf(p), 2.0f, 0.05f);
}

TEST_F(ParticleSystemTest, the_preset_budget_caps_live_particles_across_systems) {
    ParticleSystem& other = ps->gameObject().AddComponent<ParticleSystem>();
    other.emissionRate = 0;
    // Raised so that the shared budget is the limit that bites, not each system's own.
    ps->maxParticles = other.maxParticles = 100000;
    QualitySettings::SetQualityLevel(0);
    const int budget = QualitySettings::Preset(0).particleBudget;
    ps->Emit(budget - 100);
    other.Emit(500);
    // The first system left room for 100, so the request for 500 is cut short rather than refused.
    EXPECT_EQ(other.particleCount(), 100);
    EXPECT_EQ(RenderRegistry::Get().liveParticles, budget);
    // Deactivated systems give their share back.
    other.gameObject().SetActive(false);
    // Both systems are on this object, so switching it off releases both shares and the count
    // drops to zero.
    EXPECT_EQ(RenderRegistry::Get().liveParticles, 0);
    other.gameObject().SetActive(true);
    ps->maxParticles = 10;
    ps->Clear();
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 10);
}
}  // namespace
