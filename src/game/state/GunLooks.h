#pragma once
// Every gun's look, read from data/guns.json: the one definition the view model (with the
// player's hands), the soldier's held gun, the dropped pick-up and the store picture are built
// from. A look is a list of primitive parts in the gun's own space (barrel along +Z, up +Y,
// metres, the right hand's grip near the origin), where the hands hold it and where the barrel
// ends. A fault in a part is logged with the file, the JSON pointer and the reason, and the part
// is left out; a missing or unreadable file, or a look the file does not have, gives the plain
// gun: one grey box with a grip and a muzzle, enough to hold and to fire from.
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Mesh;

enum class GunPartShape { Box, Cylinder, Sphere };

struct GunPart {
    GunPartShape shape = GunPartShape::Box;
    glm::vec3 position{0.0f};  // centre, metres
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 size{0.1f};      // full extents; a cylinder is [diameter, length, diameter] on Y
    glm::vec4 color{0.3f, 0.3f, 0.32f, 1.0f};
};

struct GunLook {
    std::string name;
    std::vector<GunPart> parts;
    std::vector<glm::vec3> grips;  // where a right hand holds the gun
    std::vector<glm::vec3> holds;  // where a left hand holds it (none: held in one hand)
    glm::vec3 muzzle{0.0f, 0.05f, 0.3f};
    float length =
        0.0f;  // m from the grip along the barrel: the dropped gun's body (0: the muzzle's)

    // The parts as one vertex-coloured mesh, each turned by `turn` about the gun's origin.
    std::shared_ptr<Mesh> BuildMesh(const glm::quat& turn = glm::quat(1, 0, 0, 0)) const;
};

class GunLooks {
  public:
    static std::filesystem::path ShippedFile();
    // The look of that name; the plain gun for a name the file does not have (logged once).
    static const GunLook& Find(std::string_view name);
    static bool Has(std::string_view name);
    static const std::vector<std::string>& Names();  // in name order
    static const GunLook& Plain();

    // Reads the looks from a file, or from text (named `file` in the log), in place of the
    // shipped ones; false when anything was faulty.
    static bool Load(const std::filesystem::path& file);
    static bool Parse(std::string_view text, const std::string& file);
};
