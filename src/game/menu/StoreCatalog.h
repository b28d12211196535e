#pragma once
// The gun store's entries as read from data/store.json: for each gun, in store order (store index
// i is weapon slot i + 1), its name and text keys, its price and its model made of primitive
// parts. A fault in an entry is logged with the file, the JSON path and the reason, and the field
// keeps its default, so the entries never shift and the saved owned-gun list keeps meaning the
// same guns. A missing or unreadable file gives no entries (logged).
#include <filesystem>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Mesh;

enum class GunPartShape { Box, Cylinder, Sphere };

struct GunPart {
    GunPartShape shape = GunPartShape::Box;
    glm::vec3 position{0.0f};  // centre, metres; the barrel points along +X, up is +Y
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 size{0.1f};      // full extents; a cylinder is [diameter, length, diameter] on Y
    glm::vec4 color{0.3f, 0.3f, 0.32f, 1.0f};
};

struct StoreGun {
    std::string name;       // English name
    std::string nameKey;    // its text key
    std::string detail;     // English detail text
    std::string detailKey;  // its text key
    int price = 0;          // coins
    std::vector<GunPart> model;

    // The model as one mesh with vertex colours (a plain box when it has no parts).
    std::shared_ptr<Mesh> BuildMesh() const;
};

struct StoreCatalog {
    int unlockGunDefult = 1;  // the store index granted on the first run
    std::vector<StoreGun> guns;

    static std::filesystem::path ShippedFile();
    static StoreCatalog Load(const std::filesystem::path& file = ShippedFile());
    static StoreCatalog Parse(std::string_view text, const std::string& file);
    // One plain gun, for a build whose store file gave none, so the store can still be left.
    static StoreGun Fallback();
};
