#pragma once
// The weapons as designers tune them in data/weapons.json: the empty hands (slot 0), the store
// guns in store order (store item i is weapon slot i + 1), and the grenades. Each entry names
// its view model and carries its store entry and its settings, which are WeaponBehavior fields
// by name. The weapon templates ("Weapon/<id>") are built from these, and the gun store reads
// the names, prices and detail texts from here.
//
// Faults are logged as "<file>: <JSON path>: <reason>" and skipped: a bad setting keeps the
// field's built-in value, a bad entry is left out (a store gun left out keeps its slot as an
// unusable placeholder so later guns keep their numbers).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class WeaponBehavior;

struct WeaponSetting {
    std::string field;  // a WeaponBehavior field name
    std::variant<double, bool, std::string, glm::vec3, uint32_t> value;
};

struct WeaponEntry {
    std::string id;     // "pistol"; the template is "Weapon/" + id
    std::string model;  // its look in data/guns.json; empty: the id
    bool valid = true;  // false: a placeholder keeping its slot
    std::vector<WeaponSetting> settings;
};

class WeaponCatalog {
  public:
    static constexpr const char* kFileName = "weapons.json";

    // The shipped catalog, read from the data folder on first use.
    static const WeaponCatalog& Get();
    // Replaces the shipped catalog (tests); Reload reads the file again.
    static void Set(WeaponCatalog catalog);
    static void Reload();

    // Parses one file's text; never throws. `source` names the file in log lines.
    static WeaponCatalog Parse(std::string_view text, const std::string& source);

    const WeaponEntry& hands() const { return hands_; }
    const std::vector<WeaponEntry>& guns() const { return guns_; }  // store order
    const std::vector<WeaponEntry>& grenades() const { return grenades_; }
    // The store gun with item number `item`, or null.
    const WeaponEntry* Gun(int item) const;
    const WeaponEntry* Find(std::string_view id) const;
    int faults() const { return faults_; }

    // Writes the entry's settings into the weapon (clips are loaded from the data folder).
    static void Apply(const WeaponEntry& entry, WeaponBehavior& weapon);
    // Whether `field` is a setting the data may give.
    static bool IsSetting(std::string_view field);

  private:
    WeaponEntry hands_;
    std::vector<WeaponEntry> guns_;
    std::vector<WeaponEntry> grenades_;
    int faults_ = 0;
};
