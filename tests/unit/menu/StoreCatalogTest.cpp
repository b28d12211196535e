// The store's entries from data/store.json, and the pictures drawn from their models.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/menu/GunPicture.h"
#include "game/menu/StoreCatalog.h"
#include "game/state/GunLooks.h"

namespace {
TEST(StoreCatalog, shipped_store_offers_the_weapon_data_guns_in_slot_order) {
    const StoreCatalog c = StoreCatalog::Load();
    // The next lines index the first two guns, so a shorter list has to stop the test here.
    ASSERT_GE(c.guns.size(), 2u);
    EXPECT_EQ(c.unlockGunDefult, 1);
    EXPECT_EQ(c.guns[0].price, 0);
    EXPECT_EQ(c.guns[1].price, 0);
    // Store index i is weapon slot i + 1: the weapon data lists the same guns in the same order.
    std::ifstream in(std::filesystem::path(BREACHLINE_SOURCE_DIR) / "data" / "weapons.json");
    ASSERT_TRUE(in) << "data/weapons.json";
    // With exceptions turned off, bad JSON gives a discarded value; it contains no "guns", so the
    // next check fails cleanly instead of throwing.
    const nlohmann::json weapons = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(weapons.contains("guns"));
    // Equal sizes let one index walk both lists below.
    ASSERT_EQ(weapons["guns"].size(), c.guns.size());
    for (size_t i = 0; i < c.guns.size(); ++i) {
        const StoreGun& g = c.guns[i];
        // The text keys follow from the position, so gun 0 uses gun.0.name. Reordering the store
        // file also changes which translations a gun gets.
        EXPECT_EQ(g.nameKey, "gun." + std::to_string(i) + ".name");
        EXPECT_EQ(g.detailKey, "gun." + std::to_string(i) + ".detail");
        EXPECT_FALSE(g.name.empty()) << i;
        EXPECT_FALSE(g.detail.empty()) << i;
        // The first two guns were checked to be free above; the others must cost something.
        if (i >= 2) {
            EXPECT_GT(g.price, 0) << i;
        }
        // Its look is the model of the weapon in its slot.
        EXPECT_TRUE(GunLooks::Has(weapons["guns"][i].value("model", ""))) << i;
    }
}

TEST(StoreCatalog, a_fault_keeps_the_gun_in_its_place_with_defaults) {
    Log::Capture log;
    // Holds one kind of fault per field: a number out of range, a negative price, a key that is
    // not known, an entry that is no object, and a fraction.
    const StoreCatalog c = StoreCatalog::Parse(R"({"unlockGunDefult": 9, "guns": [
        {"name": "A", "price": 10},
        {"name": "B", "price": -5, "model": "pistol"},
        7,
        {"name": "D", "price": 2.5, "colour": "#fff"}]})",
                                               "store.json");
    // The bad entry 7 still takes its place. Dropping it would move D from index 3 to 2 and pair
    // it with another weapon.
    ASSERT_EQ(c.guns.size(), 4u);
    EXPECT_EQ(c.guns[1].name, "B");
    EXPECT_EQ(c.guns[1].price, 0);
    EXPECT_TRUE(c.guns[1].model.empty()) << "the menu gives each gun its weapon's look";
    // Default names count from one, so index 2 becomes "Gun 3".
    EXPECT_EQ(c.guns[2].name, "Gun 3");
    EXPECT_EQ(c.guns[3].name, "D");
    // With four guns the allowed range is 0 to 3, so 9 is rejected and the default of 1 stays.
    EXPECT_EQ(c.unlockGunDefult, 1);
    // Parsing goes on past each fault, so one run reports them all, with the path to the value.
    for (const char* line :
         {"store.json: /guns/1/price: must not be negative",
          "store.json: /guns/1/model: unknown key", "store.json: /guns/2: expected an object",
          "store.json: /guns/3/price: expected a whole number",
          "store.json: /guns/3/colour: unknown key",
          "store.json: /unlockGunDefult: must be from 0 to 3"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_TRUE(StoreCatalog::Parse("[]", "store.json").guns.empty());
    EXPECT_TRUE(log.Contains("store.json: /: expected an object"));
    // A wrong type where a text or a number belongs is a fault, never an exception.
    const StoreCatalog typed =
        StoreCatalog::Parse(R"({"guns": [{"name": 7, "price": "9"}]})", "store.json");
    ASSERT_EQ(typed.guns.size(), 1u);
    EXPECT_EQ(typed.guns[0].name, "Gun 1");
    EXPECT_TRUE(log.Contains("store.json: /guns/0/name: expected a text"));
}

TEST(GunPicture, draws_the_model_lit_on_a_clear_background) {
    const StoreCatalog c = StoreCatalog::Load();
    ASSERT_FALSE(c.guns.empty());
    StoreGun rifle = c.guns[3];
    // The catalogue takes no model from the file, so one is set on this copy before BuildMesh
    // needs it.
    rifle.model = "rifle_a";
    const std::shared_ptr<Mesh> mesh = rifle.BuildMesh();
    const auto picture = GunPicture::Render(*mesh, 256, 100);
    ASSERT_EQ(picture->width(), 256);
    const std::vector<uint8_t>& px = picture->pixels();
    size_t opaque = 0;
    // Pixels are four bytes with alpha last, so the walk starts at 3. Only full alpha counts;
    // partly covered edges do not.
    for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] == 255;
    const size_t total = px.size() / 4;
    // Of 25600 pixels, more than 2560 and fewer than 23040 must be solid, which rules out both an
    // empty picture and a filled one.
    EXPECT_GT(opaque, total / 10) << "the gun fills a good part of the picture";
    EXPECT_LT(opaque, total * 9 / 10);
    // These are the alpha bytes of the first and last pixels, two opposite corners.
    EXPECT_EQ(px[3], 0) << "corners stay clear";
    EXPECT_EQ(px[px.size() - 1], 0);
    // An empty mesh gives a clear picture rather than nothing.
    const auto none = GunPicture::Render(Mesh(), 8, 8);
    EXPECT_EQ(none->pixels().size(), 8u * 8u * 4u);
}
}  // namespace
