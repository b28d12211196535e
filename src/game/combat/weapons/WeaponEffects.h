#pragma once
// What a hit looks and sounds like, on the player's weapon root: a burst of particles and an
// impact sound chosen by the tag of the surface hit (any tag it does not know gets the default
// surface), bullet marks that stick to what was hit and fade, tracers along shots (the
// player's and the soldiers' from their own systems), bubbles instead of tracers while the
// player is under water, and the particle burst of an explosion. Every effect reuses objects
// made ahead; marks come from a capped pool of containers, the oldest taken over when full.
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/Particle.h"
#include "game/combat/common/ShotEffects.h"
#include "game/combat/weapons/FadeOutDecals.h"

class Collider;
class FPSRigidBodyWalker;
class GameObject;
class Material;
class ParticleSystem;
class PlayerWeapons;
class Texture;
class WeaponBehavior;
struct RaycastHit;

class WeaponEffects : public Component, public ShotEffects {
  public:
    static constexpr int kParticleBuffer = 256;  // particles read back at once, at most

    // One bullet-mark picture: an index of the mark lists below points at one of these.
    struct MarkLook {
        std::shared_ptr<Texture> picture;  // null: a flat round mark of colour
        glm::vec4 color{0.1f, 0.09f, 0.08f, 1.0f};
        float size = 0.12f;  // metres across
    };

    GameObject* weaponObj = nullptr;
    PlayerWeapons* PlayerWeaponsComponent = nullptr;
    WeaponBehavior* WeaponBehaviorComponent = nullptr;
    FPSRigidBodyWalker* FPSWalkerComponent = nullptr;  // holdingBreath: the player is under water

    // One effect object per surface; each child carrying a particle system bursts at a hit.
    GameObject *dirtImpact = nullptr, *metalImpact = nullptr, *woodImpact = nullptr,
               *waterImpact = nullptr, *glassImpact = nullptr, *fleshImpact = nullptr,
               *stoneImpact = nullptr;
    GameObject* explosion = nullptr;
    GameObject* explosionObj = nullptr;  // the explosion in use
    GameObject* impactObj = nullptr;     // the surface effect in use
    bool rotateParticle = false;         // the current surface's particles fly along the normal

    ParticleSystem* npcTracerParticles = nullptr;     // soldiers' and third-person shots
    ParticleSystem* playerTracerParticles = nullptr;  // first-person shots
    ParticleSystem* bubbleParticles = nullptr;        // shots under water
    ParticleSystem* tracerParticles = nullptr;        // the tracer system in use
    ParticleSystem* partSys = nullptr;                // the impact system in use
    std::vector<Particle> activeParticles;            // kParticleBuffer, made at start
    int numParticlesAlive = 0;
    float randvel = 0.0f;  // the particle speed drawn last

    std::vector<MarkLook> markLooks;  // the pictures the mark lists index
    std::vector<int> dirtMarksID, metalMarksID, woodMarksID, glassMarksID, stoneMarksID;
    std::vector<int> dirtMarksMeleeID, metalMarksMeleeID, woodMarksMeleeID;
    int markObjID = 0;   // the mark index drawn last
    int maxMarks = 500;  // containers in the pool at most; then the oldest is reused

    std::vector<AudioClipPtr> defaultImpactSounds, metalImpactSounds, woodImpactSounds,
        waterImpactSounds, glassImpactSounds, fleshImpactSounds, stoneImpactSounds;
    std::vector<AudioClipPtr> defaultImpactSoundsMelee, metalImpactSoundsMelee,
        woodImpactSoundsMelee, fleshImpactSoundsMelee, stoneImpactSoundsMelee;
    AudioClipPtr hitSound;  // the clip drawn last
    float hitVolumeAmt = 1.0f;
    float hitVolume = 0.0f;  // the volume of the last impact sound
    int impacts = 0;         // impacts shown since start (tests and the benchmark read it)

    // Sparks and a sound at a hit; always true.
    bool ImpactEffects(Collider* hitcol, const glm::vec3& hitPoint, bool NpcAttack,
                       bool meleeAttack, const glm::vec3& rayNormal);
    // A mark on the surface hit, parented to it; none on bodies, water, pick-ups, usables.
    void BulletMarks(const RaycastHit& hit, bool meleeAttack);
    void BulletTracers(const glm::vec3& direction, const glm::vec3& position, float tracerDist,
                       float tracerDistSwim, bool isPlayer);
    void ExplosionEffect(const glm::vec3& position) override;
    void EmitRotatedParticle(ParticleSystem& partSysToRotate, const glm::vec3& direction);

    int liveMarks() const;    // marks out on surfaces now
    int liveTracers() const;  // tracer particles in flight, the player's and the soldiers'
    // The effects of the loaded scenes (the first found), or null.
    static WeaponEffects* Find();
    // A soldier's shot: its tracer from the muzzle (no minimum distance), its impact.
    void EnemyTracer(const glm::vec3& direction, const glm::vec3& position) override {
        BulletTracers(direction, position, -3.0f, 0.0f, false);
    }
    void EnemyImpact(Collider& hit, const glm::vec3& point, bool meleeAttack,
                     const glm::vec3& normal) override {
        ImpactEffects(&hit, point, true, meleeAttack, normal);
    }

    void Start() override;

  private:
    enum class Surface { Dirt, Metal, Wood, Water, Glass, Flesh, Stone, Other };
    static Surface SurfaceOf(std::string_view tag);
    GameObject* ImpactObject(Surface s) const;
    const std::vector<AudioClipPtr>& Sounds(Surface s, bool melee) const;
    const std::vector<int>& MarkList(std::string_view tag, bool melee) const;
    FadeOutDecals* NextMark();
    const std::shared_ptr<Material>& MarkMaterial(int id);
    void FindReferences();
    void BuildDefaults();
    static void Emit(ParticleSystem& ps);

    std::shared_ptr<MarkPool> marks_ = std::make_shared<MarkPool>();
    std::vector<std::shared_ptr<Material>> markMaterials_;  // per picture, made on first use
    size_t nextMark_ = 0;                                   // ring position once the pool is full
    GameObject* markHome_ = nullptr;                        // where pooled marks wait
};
