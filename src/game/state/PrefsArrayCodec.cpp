#include "game/state/PrefsArrayCodec.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/PrefsStore.h"

namespace {
constexpr uint8_t kInt32Type = 1;
constexpr size_t kElementBytes = 4;
}  // namespace

std::string PrefsArrayCodec::Encode(const std::vector<int>& values) {
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + kElementBytes * values.size());
    bytes.push_back(kInt32Type);
    for (const int value : values) {
        // Shifting the unsigned form gives little-endian bytes whatever the host's order.
        const auto bits = static_cast<uint32_t>(value);
        for (size_t k = 0; k < kElementBytes; ++k) {
            bytes.push_back(static_cast<uint8_t>(bits >> (8 * k)));
        }
    }
    return Base64::Encode(bytes);
}

std::vector<int> PrefsArrayCodec::Decode(std::string_view key, std::string_view text) {
    const auto bytes = Base64::Decode(text);
    // No bytes at all has no type byte: as corrupt as a wrong length.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % kElementBytes != 0) {
        Log::Error("Corrupt preference file for {}", key);
        return {};
    }
    if ((*bytes)[0] != kInt32Type) {
        Log::Error("{} is not a {} array", key, "Int32");
        return {};
    }
    std::vector<int> values((bytes->size() - 1) / kElementBytes);
    for (size_t i = 0; i < values.size(); ++i) {
        uint32_t bits = 0;
        for (size_t k = 0; k < kElementBytes; ++k) {
            bits |= uint32_t{(*bytes)[1 + kElementBytes * i + k]} << (8 * k);
        }
        values[i] = static_cast<int>(bits);  // two's complement, defined since C++20
    }
    return values;
}

bool PrefsArrayCodec::SetIntArray(const std::string& key, const std::vector<int>& values) {
    PrefsStore::Get().SetString(key, Encode(values));
    return true;
}

std::vector<int> PrefsArrayCodec::GetIntArray(const std::string& key, int defaultValue,
                                              int defaultSize) {
    PrefsStore& store = PrefsStore::Get();
    if (!store.HasKey(key)) {
        return std::vector<int>(static_cast<size_t>(std::max(defaultSize, 0)), defaultValue);
    }
    // A number stored under the key reads as "" here, and so as corrupt.
    return Decode(key, store.GetString(key));
}
