/*
 * Converts bytes to Base64 text and back. Both directions share one alphabet: Encode indexes it
 * with 6-bit values, and Decode looks characters up in a reverse table built from it at compile
 * time, so the two cannot drift apart. Three bytes pass through a 24-bit group as four characters,
 * and a short final group is filled up with padding.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace {
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    for (size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> kReverse = MakeReverse();
}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group =
            (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | uint32_t{bytes[i + 2]};
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    const size_t rest = bytes.size() - i;
    // One byte left fills two characters: 0x4D gives group 0x4D0000, indexes 19 and 16, and so
    // "TQ==".
    if (rest == 1) {
        const uint32_t group = uint32_t{bytes[i]} << 16;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // The length is a nonzero multiple of 4 here, so reading the second-last character stays in
    // bounds.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t digits = last ? 4 - padding : 4;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padding positions shift in zeros, so the group ends up 24 bits wide whatever the
            // digit count.
            int8_t value = 0;
            if (k < digits) {
                // '=' is not in the alphabet, so one outside the counted padding is rejected here:
                // "A===" has two digits and the second is '='. The unsigned cast keeps bytes above
                // 127 from indexing below zero.
                value = kReverse[static_cast<uint8_t>(text[i + k])];
                if (value == kInvalid) return std::nullopt;
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        if (digits >= 3) bytes.push_back(static_cast<uint8_t>(group >> 8));
        if (digits == 4) bytes.push_back(static_cast<uint8_t>(group));
        // Bits past the last whole byte must be zero, or two texts would mean the same bytes.
        if (digits == 2 && (group & 0xFFFF) != 0) return std::nullopt;
        if (digits == 3 && (group & 0xFF) != 0) return std::nullopt;
    }
    return bytes;
}
