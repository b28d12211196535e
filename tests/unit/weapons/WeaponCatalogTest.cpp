// data/weapons.json: the shipped weapons and the store they feed, and how faults are reported.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/combat/weapons/WeaponCatalog.h"

namespace {
// Checks weapon data by turning catalog entries into live weapons and reading the resulting
// fields. Entries come either from the shared catalog, reloaded first so that it reflects the data
// file, or from JSON text handed to Parse. Tuned applies an entry to a newly built WeaponBehavior,
// so a setting that the entry lacks or that was rejected shows up as the built-in default. Where
// messages matter, a log capture is opened before the parse that should write them.
std::unique_ptr<WeaponBehavior> Tuned(const WeaponEntry& entry) {
    auto w = std::make_unique<WeaponBehavior>();
    WeaponCatalog::Apply(entry, *w);
    return w;
}
}  // namespace

TEST(WeaponCatalog, shipped_weapons_cover_every_kind_the_store_sells) {
    Log::Capture log;
    WeaponCatalog::Reload();
    const WeaponCatalog& c = WeaponCatalog::Get();
    EXPECT_EQ(c.faults(), 0);
    ASSERT_GE(c.guns().size(), 8u);
    // An assertion rather than an expectation, because the last check indexes the first grenade.
    ASSERT_EQ(c.grenades().size(), 1u);
    // The kinds are told apart by tuned values, not by ids, and one gun may count towards several
    // of them.
    int pistols = 0, automatics = 0, shotguns = 0, scoped = 0, machineGuns = 0, doubles = 0;
    for (const WeaponEntry& entry : c.guns()) {
        SCOPED_TRACE(entry.id);
        EXPECT_TRUE(entry.valid);
        const auto tuned = Tuned(entry);
        const WeaponBehavior& w = *tuned;
        EXPECT_GT(w.damage, 0);
        EXPECT_TRUE(w.fireSnd) << "every gun has its shot sound";
        pistols += w.semiAuto && w.PistolSprintAnim;
        // The upper bound leaves magazines of 100 or more to the machine gun count, and paired
        // guns are counted only as doubles.
        automatics +=
            !w.semiAuto && w.bulletsPerClip >= 30 && w.bulletsPerClip < 100 && !w.doubleGun;
        shotguns += w.projectileCount > 1 && w.bulletsToReload < w.bulletsPerClip;
        scoped += w.zoomFOV <= 20;
        machineGuns += w.bulletsPerClip >= 100;
        doubles += w.doubleGun;
    }
    EXPECT_GE(pistols, 1);
    EXPECT_GE(automatics, 3) << "a submachine gun and two assault rifles";
    EXPECT_GE(shotguns, 1);
    EXPECT_GE(scoped, 1);
    EXPECT_GE(machineGuns, 1);
    EXPECT_GE(doubles, 1);
    EXPECT_GT(Tuned(c.grenades()[0])->projectileForce, 0.0f);
}

TEST(WeaponCatalog, the_store_lists_one_entry_for_each_gun_slot) {
    std::ifstream in(std::string(BREACHLINE_SOURCE_DIR) + "/data/store.json");
    ASSERT_TRUE(in) << "data/store.json";
    // With exceptions turned off, malformed text gives a discarded value; it contains no "guns",
    // so the next assertion stops the test.
    const nlohmann::json store = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(store.contains("guns"));
    WeaponCatalog::Reload();
    // Compares the counts alone; matching names or order are not checked.
    EXPECT_EQ(store["guns"].size(), WeaponCatalog::Get().guns().size());
}

TEST(WeaponCatalog, faults_name_file_and_field_and_keep_the_built_in_value) {
    // Gun 0 mixes bad settings with one good sound, guns 1 and 2 fail on their ids, and gun 3 is
    // sound, which shows that a fault stays local. The 85-digit ammo value is too large for any
    // built-in integer, yet must be reported as out of range like the others.
    const char* text = R"({
      "format": 1,
      "guns": [
        {"id": "a", "store": {"name": "A"},
         "settings": {"fireRate": 0, "damage": 2.5, "semiAuto": "yes", "bulletMask": [0, 40],
                      "maxAmmo": 1e308, "zoomPosition": [0, "up", 0],
                      "ammo": 1234567890123456789012345678901234567890123456789012345678901234567890123456789012345,
                      "recoilNonsense": 3, "fireSnd": "gun_pistol"}},
        {"model": "pistol"},
        {"id": "a", "model": "smg"},
        {"id": "c", "model": "rifle_a", "settings": {"projectileCount": 6}}
      ],
      "extras": []
    })";
    Log::Capture log;
    const WeaponCatalog c = WeaponCatalog::Parse(text, "weapons.json");
    for (const char* line :
         {"weapons.json: /guns/0/store: unknown key",
          "weapons.json: /guns/0/settings/fireRate: must be from 0.01 to 1000000 (is 0)",
          "weapons.json: /guns/0/settings/damage: expected a whole number",
          "weapons.json: /guns/0/settings/semiAuto: expected true or false",
          "weapons.json: /guns/0/settings/bulletMask/1: must be from 0 to 31",
          "weapons.json: /guns/0/settings/maxAmmo: must be from 0 to 1000000 (is 1e+308)",
          "weapons.json: /guns/0/settings/ammo: must be from 0 to 1000000 (is 1.234568e+84)",
          "weapons.json: /guns/0/settings/zoomPosition/1: expected a number",
          "weapons.json: /guns/0/settings/recoilNonsense: unknown setting, ignored",
          "weapons.json: /guns/1/id: missing", "weapons.json: /guns/2/id: 'a' is used twice",
          "weapons.json: /extras: unknown key"})
        EXPECT_TRUE(log.Contains(line)) << line;
    // Keeping rejected guns in the list means an index still matches the /guns/N path in the
    // messages: the entry "c" stays at 3.
    ASSERT_EQ(c.guns().size(), 4u) << "left-out guns keep their slots";
    EXPECT_FALSE(c.guns()[1].valid);
    EXPECT_FALSE(c.guns()[2].valid);
    EXPECT_EQ(c.guns()[3].id, "c");
    const auto tuned = Tuned(c.guns()[0]);
    const WeaponBehavior& a = *tuned;
    // An untouched weapon supplies the expected values, so the test holds even if the built-in
    // numbers change.
    const WeaponBehavior defaults;
    EXPECT_EQ(a.fireRate, defaults.fireRate);
    EXPECT_EQ(a.damage, defaults.damage);
    // One bad element rejects the whole list: 0 is a valid layer bit, but 40 beside it leaves the
    // default mask.
    EXPECT_EQ(a.bulletMask, defaults.bulletMask);
    EXPECT_TRUE(a.fireSnd);
    EXPECT_EQ(Tuned(c.guns()[3])->projectileCount, 6);

    Log::Capture broken;
    EXPECT_TRUE(WeaponCatalog::Parse("[1, 2", "weapons.json").guns().empty());
    EXPECT_TRUE(broken.Contains("weapons.json: /2: not valid JSON"));
    // Well-formed JSON with no guns is still a fault, and the second capture, open since before
    // the broken text, collects this message too.
    const WeaponCatalog none = WeaponCatalog::Parse(R"({"format": 1, "guns": []})", "weapons.json");
    EXPECT_GT(none.faults(), 0);
    EXPECT_TRUE(broken.Contains("weapons.json: /guns: must not be empty"));
}
