#pragma once
// The low-poly look of a soldier kind: one merged, vertex-coloured mesh per bone (pelvis, chest,
// head with its headgear, arm, leg) and the gun's look, built once per kind and shared by every
// soldier of that kind. Bones are modelled hanging along -Y from their joint, in metres.
#include <glm/glm.hpp>
#include <memory>
#include <string>

class Material;
class Mesh;
struct NpcKind;

struct SoldierMeshes {
    std::shared_ptr<Mesh> hips, chest, head, arm, leg, gun, flash;
    glm::vec3 gunMuzzle{0.0f, 0.05f, 0.7f};  // the muzzle in the gun's space, metres
};

class SoldierModels {
  public:
    static const SoldierMeshes& For(const NpcKind& kind);
    // The gun of that look in data/guns.json (barrel along +Z from the grip), and its muzzle.
    static std::shared_ptr<Mesh> Gun(const std::string& gun, glm::vec3* muzzle = nullptr);
    static std::shared_ptr<Material> BodyMaterial();   // white: the vertex colours show
    static std::shared_ptr<Material> FlashMaterial();  // additive, unlit yellow
};
