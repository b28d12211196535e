#pragma once
// The low-poly look of a soldier kind: one merged, vertex-coloured mesh per bone (pelvis, chest,
// head with its headgear, arm, leg) and one per gun, built once per kind and shared by every
// soldier of that kind. Bones are modelled hanging along -Y from their joint, in metres.
#include <memory>
#include <string>

class Material;
class Mesh;
struct NpcKind;

struct SoldierMeshes {
    std::shared_ptr<Mesh> hips, chest, head, arm, leg, gun, flash;
    float gunLength = 0.7f;  // m from the grip to the muzzle
};

class SoldierModels {
  public:
    static const SoldierMeshes& For(const NpcKind& kind);
    static std::shared_ptr<Mesh> Gun(const std::string& gun, float* length = nullptr);
    static std::shared_ptr<Material> BodyMaterial();   // white: the vertex colours show
    static std::shared_ptr<Material> FlashMaterial();  // additive, unlit yellow
};
