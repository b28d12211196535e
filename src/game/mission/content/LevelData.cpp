/*
 * Turns the text of one level file into a LevelData that has passed its checks, or into report
 * entries and no level. The text goes through size check, JSON parse, field reading, goal check
 * and, with a valid environment, placement check. Later steps need what earlier ones produced, so
 * a fault in reading stops the rest. The goal check relies on GuaranteedEnemies, which counts the
 * kills a level is sure to offer.
 */
#include "game/mission/content/LevelData.h"

#include <fmt/format.h>

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "game/mission/content/EnvironmentGeometry.h"
#include "game/mission/content/LevelParser.h"
#include "game/mission/content/LevelPlacement.h"

namespace {
constexpr size_t kMaxFileBytes = 4u << 20;  // a level is a few kilobytes; more is not a level

// Both goals are checked even if the first fails, so one load reports both.
void CheckGoals(const LevelData& level, JsonReport& report) {
    const int points = static_cast<int>(level.demolition.size());
    if (level.Numc4explosion != points) {
        report.Fault("/Numc4explosion",
                     fmt::format("is {} but the level has {} demolition point{}",
                                 level.Numc4explosion, points, points == 1 ? "" : "s"));
    }
    const int enemies = level.GuaranteedEnemies();
    if (enemies < level.tagetkill) {
        report.Fault("/tagetkill",
                     fmt::format("needs {} kills but only {} enemies are sure to appear "
                                 "(randomSpawnChance 1, limited spawners and waves)",
                                 level.tagetkill, enemies));
    }
}
}  // namespace

// Summed in 64 bits and capped at the end, so large counts cannot wrap around before the
// comparison with tagetkill.
int LevelData::GuaranteedEnemies() const {
    long long total = 0;
    for (const auto& enemy : enemies) {
        if (enemy.randomSpawnChance >= 1.0f) ++total;
    }
    for (size_t s = 0; s < spawners.size(); ++s) {
        long long spawns = 0;
        bool byWaves = false;
        if (waveManager) {
            const auto& order = waveManager->NpcSpawners;
            for (size_t k = 0; k < order.size(); ++k) {
                // k is the spawner's slot in the wave manager's order and also its column in
                // NpcCounts. With NpcSpawners {1, 0} and waves {2, 3} and {1, 4}, spawner 0 has
                // slot 1 and gives 3 + 4 = 7. A spawner listed twice adds up both slots.
                if (order[k] != static_cast<int>(s)) continue;
                byWaves = true;
                for (const auto& wave : waveManager->waves) {
                    if (k < wave.NpcCounts.size()) spawns += wave.NpcCounts[k];
                }
            }
        }
        // Wave counts replace the spawner's own limits, so an unlimited spawner run by waves still
        // adds a finite number.
        if (!byWaves) {
            if (spawners[s].unlimitedSpawning) return kUnbounded;
            spawns = spawners[s].NpcsToSpawn;
        }
        total += spawns;
    }
    return total >= kUnbounded ? kUnbounded : static_cast<int>(total);
}

std::optional<LevelData> LevelData::Parse(std::string_view file, std::string_view text,
                                          const EnvironmentData* environment, JsonReport& report) {
    // The shapes are worth building only for a valid environment; without one the level is read
    // with no placement check.
    if (environment == nullptr || !environment->valid) {
        return Parse(file, text, nullptr, nullptr, report);
    }
    const EnvironmentGeometry geometry(*environment);
    return Parse(file, text, environment, &geometry, report);
}

std::optional<LevelData> LevelData::Parse(std::string_view file, std::string_view text,
                                          const EnvironmentData* environment,
                                          const EnvironmentGeometry* geometry, JsonReport& report) {
    // The boundary of outside input: nothing below may throw past here.
    try {
        if (text.size() > kMaxFileBytes) {
            report.Fault("/", fmt::format("larger than {} bytes", kMaxFileBytes));
            return std::nullopt;
        }
        const auto parsed = JsonText::Parse(text, report);
        if (!parsed) return std::nullopt;
        const nlohmann::json& document = *parsed;
        // Treated as no environment from here on, so neither the reader nor the placement check
        // uses invalid data.
        if (environment != nullptr && !environment->valid) environment = nullptr;
        LevelData level;
        level.file = std::string(file);
        // The report may already hold faults from the caller, so only an increase counts against
        // this level.
        const int faultsBefore = report.faultCount();
        LevelParser::Read(document, environment, report, level);
        // Stops here so that the goal and placement checks do not run on a level that was read
        // with faults.
        if (report.faultCount() != faultsBefore) return std::nullopt;
        CheckGoals(level, report);
        if (environment != nullptr && geometry != nullptr) {
            LevelPlacement::Check(level, *environment, *geometry, report);
        }
        // Tested after both checks, so goal and placement faults appear in the same report.
        if (report.faultCount() != faultsBefore) return std::nullopt;
        return level;
    } catch (const std::exception& error) {
        report.Fault("/", fmt::format("could not be read ({})", error.what()));
        return std::nullopt;
    }
}

// The views refer to string literals, so they stay valid for the whole run.
std::string_view ToString(PropType type) {
    switch (type) {
        case PropType::ExplosiveBarrel:
            return "explosive_barrel";
        case PropType::Vehicle:
            return "vehicle";
        case PropType::Mine:
            return "mine";
        case PropType::CoinChest:
            return "coin_chest";
        case PropType::Water:
            return "water";
        case PropType::DamageZone:
            return "damage_zone";
        case PropType::RandomExplosion:
            return "random_explosion";
        case PropType::PartnerFollowZone:
            return "partner_follow_zone";
        case PropType::Breakable:
            return "breakable";
        case PropType::FallingProp:
            return "falling_prop";
        case PropType::Door:
            return "door";
        case PropType::EdgeClimbTrigger:
            return "edge_climb_trigger";
        case PropType::AmmoBox:
            return "ammo_box";
        case PropType::Flag:
            return "flag";
    }
    // Reached only by a value that is none of the enumerators, such as a bad cast.
    return "explosive_barrel";
}
