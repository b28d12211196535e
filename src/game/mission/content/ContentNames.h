#pragma once
// The closed vocabularies of the content files: format version, surface tags and NPC kinds.
// A name outside these lists is a data fault, never a silent default.
#include <array>
#include <string>
#include <string_view>

inline constexpr int kFormatVersion = 1;  // "format" of every file this loader reads
inline constexpr float kMinSize = 0.01f;  // metres: the smallest extent of any volume

// Surface tags select footstep and impact effects.
inline constexpr std::array<std::string_view, 6> kSurfaceTags{"Wood", "Metal", "Stone",
                                                              "Dirt", "Water", "Glass"};

// NPC kinds: each names a soldier template of the scene builder. Partners are their own kind.
inline constexpr std::array<std::string_view, 5> kEnemyKinds{"rifleman", "heavy_gunner", "marksman",
                                                             "officer", "paratrooper"};
inline constexpr std::string_view kPartnerKind = "partner";

inline bool IsSurfaceTag(std::string_view name) {
    for (auto tag : kSurfaceTags) {
        if (tag == name) return true;
    }
    return false;
}

inline bool IsEnemyKind(std::string_view name) {
    for (auto kind : kEnemyKinds) {
        if (kind == name) return true;
    }
    return false;
}

inline bool IsNpcKind(std::string_view name) {
    return IsEnemyKind(name) || name == kPartnerKind;
}

template <size_t N>
std::string JoinNames(const std::array<std::string_view, N>& names) {
    std::string out;
    for (auto name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

inline std::string SurfaceTagList() {
    return JoinNames(kSurfaceTags);
}
