/*
 * Checks the text form in which a list of ints is kept in the preference store: a type byte, then
 * four bytes for each element, all as Base64. The first tests run Encode and Decode on fixed texts
 * with no store; the later ones go through SetIntArray and GetIntArray, which add the key and a
 * default. A missing key gives the default, while a stored value that is empty or unreadable gives
 * an empty list.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "engine/core/Log.h"
#include "game/state/PrefsArrayCodec.h"

namespace {
// Expected when the text is not Base64 or its length is not 1 + 4n bytes. The other message is for
// a sound length whose type byte is not the one for ints.
constexpr const char* kCorrupt = "Corrupt preference file for PurchasedItem";
constexpr const char* kWrongType = "PurchasedItem is not a Int32 array";

TEST(PrefsArrayCodec, encodes_to_the_stored_texts_and_back) {
    // An empty list is one byte, three numbers are 1 + 3 × 4 = 13. The extremes and -1 try the
    // sign bit, and 0x01020304 has four different bytes, so a mistake in their order would show.
    const std::pair<std::vector<int>, std::string_view> cases[] = {
        {{}, "AQ=="},
        {{0}, "AQAAAAA="},
        {{0, 3}, "AQAAAAADAAAA"},
        {{-1}, "Af////8="},
        {{INT32_MIN, INT32_MAX, 0x01020304}, "AQAAAID///9/BAMCAQ=="},
    };
    for (const auto& [values, text] : cases) {
        EXPECT_EQ(PrefsArrayCodec::Encode(values), text);
        Log::Capture capture;
        EXPECT_EQ(PrefsArrayCodec::Decode("PurchasedItem", text), values) << text;
        EXPECT_TRUE(capture.Lines().empty()) << text;
    }
}

TEST(PrefsArrayCodec, corrupt_values_read_as_empty_with_one_error_naming_the_key) {
    const std::pair<std::string_view, const char*> cases[] = {
        {"AQAAAA==", kCorrupt},    // 4 bytes: type byte and three element bytes
        {"AQAAAAAD", kCorrupt},    // 6 bytes
        {"", kCorrupt},            // no bytes, not even a type byte
        {"AQ", kCorrupt},          // not Base64: no padding
        {"AQAA AAA=", kCorrupt},   // not Base64: space
        {"[0,3]", kCorrupt},       // not Base64 at all
        {"AAAAAAA=", kWrongType},  // type byte 0
        {"AgAAAAA=", kWrongType},  // type byte 2
        {"AA==", kWrongType},      // type byte 0, no elements
    };
    for (const auto& [text, message] : cases) {
        Log::Capture capture;
        EXPECT_TRUE(PrefsArrayCodec::Decode("PurchasedItem", text).empty()) << text;
        const auto lines = capture.Lines();
        // Stops here if the count is wrong, since lines[0] does not exist when nothing was logged.
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].channel, LogChannel::Error);
        EXPECT_EQ(lines[0].text, message) << text;
    }
}

class PrefsArrayStoreTest : public StoreFixture {};

TEST_F(PrefsArrayStoreTest, absent_key_gives_the_default_and_a_stored_empty_list_stays_empty) {
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("PurchasedItem", 0, 1), std::vector<int>{0});
    // The last two arguments are the default value and how many times to repeat it, so 7 and 3
    // give {7, 7, 7}, and a count of 0 gives an empty list.
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("PurchasedItem", 7, 3), (std::vector<int>{7, 7, 7}));
    EXPECT_TRUE(PrefsArrayCodec::GetIntArray("PurchasedItem", 7, 0).empty());

    // Once an empty list has been saved, the default no longer applies: the key's presence
    // decides, not the number of elements.
    EXPECT_TRUE(PrefsArrayCodec::SetIntArray("PurchasedItem", {}));
    EXPECT_EQ(store().GetString("PurchasedItem"), "AQ==");
    EXPECT_TRUE(PrefsArrayCodec::GetIntArray("PurchasedItem", 0, 1).empty());

    EXPECT_TRUE(PrefsArrayCodec::SetIntArray("PurchasedItem", {0, 3, 3, -1}));
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("PurchasedItem", 0, 1), (std::vector<int>{0, 3, 3, -1}));
}

TEST_F(PrefsArrayStoreTest, corrupt_stored_value_reads_empty_and_stays_until_the_next_write) {
    store().SetString("PurchasedItem", "AQAAAA==");
    Log::Capture capture;
    EXPECT_TRUE(PrefsArrayCodec::GetIntArray("PurchasedItem", 0, 1).empty());
    EXPECT_TRUE(capture.Contains(kCorrupt));
    // Reading reports the damage but does not repair it; the bad text stays in the store until a
    // list is written over it.
    EXPECT_EQ(store().GetString("PurchasedItem"), "AQAAAA==");
    PrefsArrayCodec::SetIntArray("PurchasedItem", {2});
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("PurchasedItem", 0, 1), std::vector<int>{2});

    // A number under the key is no array either.
    store().SetInt("PurchasedItem", 5);
    // The same message was already captured above, so without clearing it the last check would
    // pass whatever this read did.
    capture.Clear();
    EXPECT_TRUE(PrefsArrayCodec::GetIntArray("PurchasedItem", 0, 1).empty());
    EXPECT_TRUE(capture.Contains(kCorrupt));
}
}  // namespace
