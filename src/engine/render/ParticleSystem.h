#pragma once
// Emits, moves and draws small camera-facing sprites: muzzle flashes, smoke, sparks, tracers,
// explosions, splashes. Particles leave along the object's forward (+Z) axis inside a cone.
// The render module advances every system once a frame on game time (a time scale of 0 freezes
// them). Live particles across all systems are capped by the quality preset's particle budget.
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Particle.h"

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle of duration
    int count = 10;
};

struct ParticleColorKey {
    float time;  // 0 at birth, 1 at death
    glm::vec4 color;
};

enum class ParticleSpace { Local, World };               // Local particles move with the object
enum class ParticleRenderMode { Billboard, Stretched };  // Stretched: long along the velocity

class ParticleSystem : public Component {
  public:
    ParticleSystem();

    float emissionRate = 10.0f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    float duration = 5.0f;  // seconds in one cycle
    bool loop = true;
    bool playOnAwake = true;  // plays each time the object becomes active

    float startLifetime = 5.0f;         // seconds
    float startSpeed = 5.0f;            // metres per second
    float startSpeedRandomness = 0.0f;  // 0..1: speed drawn in startSpeed × (1 ± r)
    float startSize = 1.0f;             // metres
    glm::vec4 startColor{1.0f};
    float shapeAngle = 25.0f;  // degrees, half-angle of the emission cone about +Z
    float shapeRadius = 0.0f;  // metres, radius of the emitting disc

    std::vector<ParticleColorKey> colorOverLifetime;  // multiplies startColor; empty: constant
    float endSize = 1.0f;          // size multiplier reached at death, linearly from 1
    float gravityModifier = 0.0f;  // × 9.81 m/s² downwards
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 4.0f;  // Stretched: length = size × lengthScale along the velocity
    std::shared_ptr<Material> material;  // null: soft round sprite, alpha blended, unlit

    void Play();                    // restarts the cycle and emission
    void Stop(bool clear = false);  // stops emitting; live particles finish unless clear
    void Clear();
    // Emits count particles now (playing or not), within maxParticles and the budget.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Still emitting or still has live particles.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle

    // Copies up to size live particles, oldest first; returns how many.
    int GetParticles(Particle* out, int size) const;
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first count given; those with no lifetime left die.
    void SetParticles(const Particle* in, int count);
    void SetParticles(const std::vector<Particle>& in) {
        SetParticles(in.data(), static_cast<int>(in.size()));
    }
    const std::vector<Particle>& particles() const { return particles_; }

    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // One step of seconds; the render module calls it each frame.
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetCount(size_t n);  // resizes particles_ and keeps the shared live count right
    void EmitOne();

    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool registered_ = false;
};
