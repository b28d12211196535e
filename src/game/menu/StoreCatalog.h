#pragma once
// The gun store's entries as read from data/store.json: for each gun, in store order (store index
// i is weapon slot i + 1), its name and text keys and its price. Its look is the model of the
// weapon in that slot (data/weapons.json), set by the menu that shows it. A fault in an entry
// is logged with the file, the JSON path and the reason, and the field keeps its default, so the
// entries never shift and the saved owned-gun list keeps meaning the same guns. A missing or
// unreadable file gives no entries (logged).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Mesh;

struct StoreGun {
    std::string name;       // English name
    std::string nameKey;    // its text key
    std::string detail;     // English detail text
    std::string detailKey;  // its text key
    int price = 0;          // coins
    std::string model;      // the gun's look in data/guns.json (empty: the plain gun)

    // The look as one mesh with vertex colours, turned for the store: barrel along +X, up +Y.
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
