#pragma once
// What a hit looks and sounds like, on the player's weapon root: a burst of particles and an
// impact sound chosen by the tag of the surface hit, tracers along the player's shots, and the
// particle burst of an explosion. Every effect reuses objects made when the component starts;
// nothing is created per hit.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class Collider;
class GameObject;
class ParticleSystem;
class PlayerWeapons;
class WeaponBehavior;
struct RaycastHit;

class WeaponEffects : public Component {
  public:
    struct Surface {
        std::string tag;               // "Metal", "Wood" ... (any other tag: the default)
        GameObject* impact = nullptr;  // effect object moved to each hit
        bool rotateParticle = false;   // particles fly out along the hit normal
        std::vector<AudioClipPtr> sounds, meleeSounds;
    };

    GameObject* weaponObj = nullptr;
    PlayerWeapons* PlayerWeaponsComponent = nullptr;
    WeaponBehavior* WeaponBehaviorComponent = nullptr;
    std::vector<Surface> surfaces;  // built at start when the scene gives none
    GameObject* explosion = nullptr;
    GameObject* explosionObj = nullptr;
    ParticleSystem* playerTracerParticles = nullptr;
    AudioClipPtr hitSound;  // the clip drawn last
    float hitVolumeAmt = 1.0f;
    int impacts = 0;  // impacts shown since start (tests and the benchmark read it)

    // Sparks and a sound at a hit; always true.
    bool ImpactEffects(Collider* hitcol, const glm::vec3& hitPoint, bool NpcAttack,
                       bool meleeAttack, const glm::vec3& rayNormal);
    // Bullet marks are left to the decal system; no mark on bodies, water or pick-ups.
    void BulletMarks(const RaycastHit& hit, bool meleeAttack);
    void BulletTracers(const glm::vec3& direction, const glm::vec3& position, float tracerDist,
                       float tracerDistSwim, bool isPlayer);
    void ExplosionEffect(const glm::vec3& position);

    void Start() override;

  private:
    const Surface& SurfaceFor(std::string_view tag) const;
    void BuildDefaults();
    static void EmitAll(GameObject& effect, const glm::vec3* normal);
};
