#pragma once
// The low-poly look of the weapons and explosives: one merged, vertex-coloured mesh per model,
// built once and shared. The guns are built from their looks in data/guns.json. View models hang
// from their grip with the barrel along +Z (metres); the player's hands and sleeves are part of
// them.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

class Material;
class Mesh;

namespace WeaponModels {
// A view model by the name of its look in data/guns.json, with the player's hands at the
// look's grips and holds; a name the file does not have gives the plain gun.
std::shared_ptr<Mesh> ViewModel(std::string_view name);
// Where the model's barrel ends (its muzzle), in the model's space.
glm::vec3 Muzzle(std::string_view name);
// The same gun as a loose object in the world (no hands).
std::shared_ptr<Mesh> Dropped(std::string_view name);
std::shared_ptr<Mesh> Flash();
std::shared_ptr<Mesh> Barrel();      // unit height and diameter, base at the origin
std::shared_ptr<Mesh> Vehicle();     // unit box, base at the origin, nose along +Z
std::shared_ptr<Mesh> Helicopter();  // about 12 m long, without its rotor
std::shared_ptr<Mesh> Rotor();
std::shared_ptr<Mesh> Mine();  // 0.3 m across
std::shared_ptr<Mesh> ThrownGrenade();
std::shared_ptr<Material> Solid();          // vertex colours, lit
std::shared_ptr<Material> FlashMaterial();  // additive, unlit
}  // namespace WeaponModels
