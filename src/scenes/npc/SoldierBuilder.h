#pragma once
// Builds a soldier of a kind into a scene: the root with its navigation agent, gun sound,
// CharacterDamage, NPCAttack, RemoveBody and AI; the model ("Model", with the Animator) and its
// bones (Hips, Chest, Head, ArmL, ArmR, LegL, LegR), each drawn, with a body-part collider on
// layer 13 and its LocationDamage; for ragdoll kinds a kinematic body per bone joined by
// character joints; the gun in the right hand with its muzzle flash.
#include <string>

class GameObject;
class Scene;
struct NpcKind;

class SoldierBuilder {
  public:
    static constexpr int kBodyLayer = 13;

    // The soldier, at the origin facing +Z. faction 0 keeps the kind's own.
    static GameObject& Build(Scene& scene, const NpcKind& kind, int faction = 0);
    // The corpse that replaces a soldier of a non-ragdoll kind: the same bones, loose.
    static GameObject& BuildCorpse(Scene& scene, const NpcKind& kind);
    // The gun a soldier drops: a loose body with the gun's model, tagged "Usable".
    static GameObject& BuildDroppedGun(Scene& scene, const std::string& gun);
};
