#include <gtest/gtest.h>

#include "engine/platform/Base64.h"

namespace {
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, encodes_and_decodes_the_standard_vectors) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string_view("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : cases) {
        const auto bytes = Bytes(plain);
        EXPECT_EQ(Base64::Encode(bytes), encoded);
        const auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, bytes) << encoded;
    }
}

TEST(Base64, rejects_every_text_that_is_not_canonical_base64) {
    const std::string_view cases[] = {
        "Zg",        // length not a multiple of 4
        "Zg=",       // short padding
        "Z===",      // too much padding
        "====",      // padding only
        "Zh==",      // unused bits not zero
        "Zm9=",      // unused bits not zero (two-byte group)
        "Zg==Zg==",  // padding before the end
        "Zm 9v",     // space
        "Zm9v\n",    // line break
        "Zm-_",      // URL-safe alphabet
        std::string_view("Zm\0v", 4),
    };
    for (const auto text : cases) EXPECT_FALSE(Base64::Decode(text)) << text;
}
}  // namespace
