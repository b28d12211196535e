/*
 * Spawns particles in a cone, ages and moves them, and works out their colour and size over life.
 * Play and Simulate decide when to emit, Emit limits how many, and EmitOne fills in each new
 * particle. Changes to the number of live particles go through SetCount, which keeps the total
 * shared by registered systems in the RenderRegistry in step. OnEnable and OnDisable add and take
 * off a system's whole count.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Maths.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"

namespace {
constexpr float kGravity = 9.81f;  // m/s²
// Each system draws from its own stream so a headless run repeats exactly and the game's own
// random generator is left alone.
std::atomic<unsigned> gNextSeed{12345u};

// [0, 1] from the generator's own output range (1 .. 2^31 - 2), not through a standard
// distribution, whose mapping differs between standard libraries.
float Uniform(std::minstd_rand& rng) {
    return static_cast<float>(rng() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}
}  // namespace

ParticleSystem::ParticleSystem() : rng_(gNextSeed++) {}

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    // Simulate fires only bursts later than the step's starting time, so those at 0 must fire
    // here.
    for (const ParticleBurst& b : bursts)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    // With particles still alive, playing_ stays set until Simulate sees the last one die.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
    SetCount(0);
}

void ParticleSystem::SetCount(size_t n) {
    // An unregistered system is not in the shared total, so its changes must not touch it. The
    // casts to int let a shrinking list give a negative difference.
    if (registered_)
        RenderRegistry::Get().liveParticles +=
            static_cast<int>(n) - static_cast<int>(particles_.size());
    particles_.resize(n);
}

void ParticleSystem::Emit(int count) {
    // With a budget of 500, 480 live overall and 100 of 1000 used here, room is min(900, 20) = 20,
    // so Emit(50) adds 20. A negative room adds none.
    const int budget = QualitySettings::current().particleBudget -
                       (registered_ ? RenderRegistry::Get().liveParticles : 0);
    const int room = std::min(std::max(0, maxParticles) - particleCount(), budget);
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle p;
    const float cone = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
    // Uniform over the cone's cap: cos θ uniform in [cos cone, 1].
    const float cosTheta = 1.0f - Uniform(rng_) * (1.0f - std::cos(cone));
    // Rounding could push the difference just below 0, and its root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Uniform(rng_) * 2.0f * Mathf::PI;
    const glm::vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The square root spreads points evenly over the disc: half the radius holds a quarter of the
    // area, and a quarter of the draws land there.
    const float r = shapeRadius * std::sqrt(Uniform(rng_));
    const float a = Uniform(rng_) * 2.0f * Mathf::PI;
    const glm::vec3 offset(r * std::cos(a), r * std::sin(a), 0.0f);
    // A startSpeed of 5 with randomness 0.2 gives speeds from 4 to 6.
    const float speed = startSpeed * (1.0f + startSpeedRandomness * (Uniform(rng_) * 2.0f - 1.0f));
    // World particles take the object's pose once, at birth. Velocity uses the rotation alone, so
    // the object's scale does not change the speed.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().rotation() * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.startSize = startSize;
    p.startColor = startColor;
    // ColorOf and SizeOf divide by startLifetime, so it must stay above 0.
    p.startLifetime = std::max(1e-3f, startLifetime);
    p.remainingLifetime = p.startLifetime;
    SetCount(particles_.size() + 1);
    particles_.back() = p;
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
    const int n = std::min(std::max(0, size), particleCount());
    std::copy_n(particles_.begin(), n, out);
    return n;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return particleCount();
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
    // Filtered straight into the live list (tracers set theirs every shot): growing only
    // happens when in is someone else's buffer, and in place the writes trail the reads.
    const int n = std::min(std::max(0, count), std::max(0, maxParticles));
    size_t kept = 0;
    // Counted first so that the list is resized at most once before the copy and once after it.
    for (int i = 0; i < n; ++i)
        if (in[i].remainingLifetime > 0.0f) ++kept;
    if (kept > particles_.size()) SetCount(kept);
    size_t w = 0;
    for (int i = 0; i < n; ++i)
        if (in[i].remainingLifetime > 0.0f) particles_[w++] = in[i];
    SetCount(kept);
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.startColor;
    // Age as a fraction: 2 s left of 5 gives 1 - 0.4 = 0.6. Keys must be in ascending time, as the
    // first one at or after t ends the search.
    const float t = 1.0f - std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
    const auto& k = colorOverLifetime;
    if (t <= k.front().time) return p.startColor * k.front().color;
    for (size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            // The floor avoids dividing by 0 when two keys share a time. Between keys at 0.5 and
            // 1, t = 0.6 mixes in 0.2 of the later one.
            const float span = std::max(1e-6f, k[i].time - k[i - 1].time);
            return p.startColor * glm::mix(k[i - 1].color, k[i].color, (t - k[i - 1].time) / span);
        }
    return p.startColor * k.back().color;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = 1.0f - std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
    // With endSize 3, a particle at t = 0.6 is 2.2 times its startSize.
    return p.startSize * Mathf::LerpUnclamped(1.0f, endSize, t);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local particles are stored in the object's frame, so gravity is turned back by its rotation
    // to keep pulling down in the world.
    if (simulationSpace == ParticleSpace::Local)
        gravity = glm::inverse(transform().rotation()) * gravity;
    // Stable removal keeps the newest particles last, as callers that edit them expect.
    size_t alive = 0;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // alive never passes the particle being read, so packing in place overwrites nothing still
        // needed.
        particles_[alive++] = p;
    }
    SetCount(alive);

    if (emitting_) {
        const float before = time_;
        time_ += dt;
        for (const ParticleBurst& b : bursts)
            if (b.time > before && b.time <= time_) Emit(b.count);
        // At a rate of 10 and 60 steps a second, each step owes about 0.17 of a particle, so one
        // leaves about every sixth step. Whole particles are taken off the carry even when Emit
        // has no room for them.
        emitCarry_ += std::max(0.0f, emissionRate) * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        if (time_ >= duration) {
            if (loop && duration > 0.0f) {
                // Time past the end carries over: 5.02 in a 5 s cycle becomes 0.02. Bursts from 0
                // to 0.02 fire now, since the next step looks only after 0.02.
                time_ = std::fmod(time_, duration);
                for (const ParticleBurst& b : bursts)
                    if (b.time <= time_) Emit(b.count);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    RenderRegistry& r = RenderRegistry::Get();
    r.Add(r.particleSystems, this);
    // Particles kept through a disable rejoin the total here. registered_ is set before Play, so
    // that its bursts are counted by SetCount.
    r.liveParticles += particleCount();
    registered_ = true;
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderRegistry& r = RenderRegistry::Get();
    r.Remove(r.particleSystems, this);
    r.liveParticles -= particleCount();
    registered_ = false;
}
