/*
 * Turns a parsed JSON level document into a LevelData, section by section, and collects problems
 * in a shared JsonReport instead of stopping at the first. LevelParser::Read takes the top-level
 * fields, then passes the same root reader and the same LevelData to one function per section.
 * These fill a local record through a JsonObject that knows its path and store it even if a field
 * was faulty, so a filled level alone does not mean the document was sound. Order matters: waves
 * point to spawners, move chains to partners and edge-climb triggers to props by index, so the
 * targets are read first.
 */
#include "game/mission/content/LevelParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <optional>
#include <utility>

#include "engine/core/JsonObject.h"
#include "game/mission/content/ContentNames.h"

namespace {
// Also bounds numbers that point into such lists: arms may be 0 to 511, the last possible index,
// while a patrol's firstWaypoint may be 1 to 512 because it counts from 1.
constexpr int kMaxItems = 512;   // entries of any list in a level: a guard against junk
// Caps the partners list and, less one, the partner number of a move chain, which is therefore 0
// or 1.
constexpr int kMaxPartners = 2;  // the scene has two partner soldiers, partner_1 and _2

// ReadProps searches this table for an entry's type and, if nothing matches, lists the names in
// this order in the fault. The length is part of the array's type, so adding a line means raising
// the 14 too.
constexpr std::array<std::pair<std::string_view, PropType>, 14> kPropTypes{{
    {"explosive_barrel", PropType::ExplosiveBarrel},
    {"vehicle", PropType::Vehicle},
    {"mine", PropType::Mine},
    {"coin_chest", PropType::CoinChest},
    {"water", PropType::Water},
    {"damage_zone", PropType::DamageZone},
    {"random_explosion", PropType::RandomExplosion},
    {"partner_follow_zone", PropType::PartnerFollowZone},
    {"breakable", PropType::Breakable},
    {"falling_prop", PropType::FallingProp},
    {"door", PropType::Door},
    {"edge_climb_trigger", PropType::EdgeClimbTrigger},
    {"ammo_box", PropType::AmmoBox},
    {"flag", PropType::Flag},
}};
// ReadBreakable picks default hit points by these names. A name added only here would be accepted
// but get the crate's 150.
constexpr std::array<std::string_view, 4> kBreakableModels{"crate", "bottle", "glass", "barrel"};
constexpr std::array<std::string_view, 3> kWalkerModels{"cart", "goat", "cow"};
constexpr float kWalkerArrival = 5.0f;  // m: a walker turns for the next point within this

// The length is deduced, so name lists of different sizes share this function. The match is exact,
// so upper and lower case differ.
template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, const std::string& value) {
    return std::find(names.begin(), names.end(), value) != names.end();
}
// Joins a name list for a fault message: kWalkerModels becomes "cart, goat, cow".
template <size_t N>
std::string Names(const std::array<std::string_view, N>& names) {
    std::string out;
    // The separator depends on whether out is still empty, which keeps it off the front. The copy
    // into std::string is needed because a char pointer and a string_view cannot be added with +.
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Passed to the sections that check colour names. It owns nothing: both members refer to Read's
// arguments, so a Context must not be kept beyond that call.
struct Context {
    const EnvironmentData* environment;  // valid one or null
    JsonReport& report;
};

// Path of one list entry for fault messages, counted from 0: "props" and 3 give "props/3".
std::string Item(const std::string& path, size_t i) {
    return fmt::format("{}/{}", path, i);
}

// The array under key with at most max entries, or null (absent, wrong type or too long).
const nlohmann::json* List(JsonObject& reader, std::string_view key, Need need,
                           int max = kMaxItems) {
    const nlohmann::json* list = reader.Array(key, need);
    // An overlong list is dropped whole, not cut at max: three partners where two are allowed give
    // one fault and no partner at all.
    if (list != nullptr && list->size() > static_cast<size_t>(max)) {
        reader.report().Fault(reader.PathOf(key), fmt::format("more than {} entries", max));
        return nullptr;
    }
    return list;
}

// Reads a list of points and keeps those that parse. A list below minCount is a fault, but its
// points are still returned, and a bad entry is left out, which moves later points down by one.
// Callers must therefore cope with fewer than minCount points, or none.
std::vector<glm::vec3> Points(JsonObject& reader, std::string_view key, Need need,
                              size_t minCount) {
    std::vector<glm::vec3> points;
    const nlohmann::json* list = List(reader, key, need);
    if (list == nullptr) return points;
    if (list->size() < minCount) {
        reader.report().Fault(reader.PathOf(key),
                              fmt::format("needs at least {} points", minCount));
    }
    for (size_t i = 0; i < list->size(); ++i) {
        glm::vec3 point{0};
        if (JsonObject::ReadVec3((*list)[i], Item(reader.PathOf(key), i), reader.report(), point)) {
            points.push_back(point);
        }
    }
    return points;
}

// Allows a full turn either way. Nothing here wraps the value, so -90 and 270 remain different
// numbers although they point the same way.
void Heading(JsonObject& reader, std::string_view key, float& out, Need need) {
    reader.Float(key, out, need, -360.0f, 360.0f);
}

// Reads the extents under the key "size" and reports one fault however many of the three are too
// small. The value stays as read; only the report tells that it was refused.
void Size(JsonObject& reader, glm::vec3& size, Need need) {
    if (reader.Vec3("size", size, need) &&
        (size.x < kMinSize || size.y < kMinSize || size.z < kMinSize)) {
        reader.report().Fault(reader.PathOf("size"),
                              fmt::format("every extent must be at least {} m", kMinSize));
    }
}

// Shared by enemies, spawners and helicopter drops. An unknown kind is reported but left in the
// field. The kinds in a wave are bare list values without a key, so ReadWaves makes the same check
// itself.
void EnemyKind(JsonObject& reader, std::string_view key, std::string& kind, Need need) {
    if (reader.String(key, kind, need, 64) && !IsEnemyKind(kind)) {
        reader.report().Fault(reader.PathOf(key),
                              fmt::format("unknown NPC kind '{}' (enemies are one of {})", kind,
                                          JoinNames(kEnemyKinds)));
    }
}

// Enemies and spawners must state 2 or 3, while ReadPartners allows only 1, so the two groups have
// no number in common.
void Faction(JsonObject& reader, int& faction) {
    reader.Int("faction", faction, Need::Required, 2, 3);
}

// The palette is searched whatever String returns, so a default name put in by the caller is
// checked too: a flag that names no material still needs container_red in the palette. Without an
// environment any name passes.
void Material(JsonObject& reader, const Context& context, std::string& material) {
    reader.String("material", material, Need::Optional, 64);
    if (context.environment != nullptr && context.environment->FindColour(material) == nullptr) {
        reader.report().Fault(reader.PathOf("material"),
                              fmt::format("no palette colour named '{}'", material));
    }
}

// Gives nullopt if the enemy has no patrol object to read. A patrol that is there is returned even
// when parts of it were faulty.
std::optional<PatrolRoute> ReadPatrol(JsonObject& enemy) {
    const nlohmann::json* value = enemy.Object("patrol", Need::Optional);
    if (value == nullptr) return std::nullopt;
    JsonObject reader(*value, enemy.PathOf("patrol"), enemy.report());
    PatrolRoute route;
    // Taken before the waypoints are read, so that the check on firstWaypoint can tell whether
    // they, or a flag after them, caused a fault.
    const int faultsBefore = reader.report().faultCount();
    route.waypoints = Points(reader, "waypoints", Need::Required, 1);
    reader.Bool("patrolOnce", route.patrolOnce, Need::Optional);
    reader.Bool("walkOnPatrol", route.walkOnPatrol, Need::Optional);
    // With 3 waypoints, 3 is the last good value and 4 is a fault. The comparison is skipped if
    // this patrol already has a fault, since Points may have dropped an entry and the shorter
    // route would bring a second, misleading message.
    if (reader.Int("firstWaypoint", route.firstWaypoint, Need::Optional, 1, kMaxItems) &&
        reader.report().faultCount() == faultsBefore &&
        static_cast<size_t>(route.firstWaypoint) > route.waypoints.size()) {
        reader.report().Fault(reader.PathOf("firstWaypoint"),
                              fmt::format("is {} but the route has {} waypoints (counted from 1)",
                                          route.firstWaypoint, route.waypoints.size()));
    }
    reader.Finish();
    return route;
}

void ReadEnemies(JsonObject& root, LevelData& level) {
    const nlohmann::json* list = List(root, "enemies", Need::Optional);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->size(); ++i) {
        JsonObject reader((*list)[i], Item(root.PathOf("enemies"), i), root.report());
        // An entry without a valid reader has no fields to offer and is left out. One that merely
        // has faulty fields goes on and is stored below. The other list sections follow the same
        // rule.
        if (!reader.valid()) continue;
        EnemyPlacement enemy;
        EnemyKind(reader, "kind", enemy.kind, Need::Required);
        Faction(reader, enemy.faction);
        reader.Vec3("position", enemy.position, Need::Required);
        Heading(reader, "heading", enemy.heading, Need::Optional);
        reader.Float("randomSpawnChance", enemy.randomSpawnChance, Need::Optional, 0.0f, 1.0f);
        reader.Bool("huntPlayer", enemy.huntPlayer, Need::Optional);
        reader.Bool("standWatch", enemy.standWatch, Need::Optional);
        enemy.patrol = ReadPatrol(reader);
        // Comes after the last read from this reader, the patrol included, as in the other
        // sections. A new field has to be read above it.
        reader.Finish();
        level.enemies.push_back(std::move(enemy));
    }
}

// The position of a partner in level.partners is the number by which move chains refer to it, so
// the order of the list has a meaning.
void ReadPartners(JsonObject& root, LevelData& level) {
    const nlohmann::json* list = List(root, "partners", Need::Optional, kMaxPartners);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->size(); ++i) {
        JsonObject reader((*list)[i], Item(root.PathOf("partners"), i), root.report());
        if (!reader.valid()) continue;
        PartnerPlacement partner;
        if (reader.String("kind", partner.kind, Need::Optional, 64) &&
            partner.kind != kPartnerKind) {
            reader.report().Fault(reader.PathOf("kind"),
                                  fmt::format("unknown NPC kind '{}' (partners are '{}')",
                                              partner.kind, kPartnerKind));
        }
        // The key is accepted but not stored: 1 is the only value allowed, so the result has
        // nothing to tell and stays in this local.
        int faction = 1;
        reader.Int("faction", faction, Need::Optional, 1, 1);
        reader.Vec3("position", partner.position, Need::Required);
        Heading(reader, "heading", partner.heading, Need::Optional);
        reader.Bool("followPlayer", partner.followPlayer, Need::Optional);
        reader.Bool("followOnUse", partner.followOnUse, Need::Optional);
        reader.Finish();
        level.partners.push_back(std::move(partner));
    }
}

// Reads two levels of lists: the points, and under each point the parts of its wall. Each part has
// its own reader, so a fault names both the point and the part.
void ReadDemolition(JsonObject& root, const Context& context, LevelData& level) {
    const nlohmann::json* list = List(root, "demolition", Need::Optional);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->size(); ++i) {
        JsonObject reader((*list)[i], Item(root.PathOf("demolition"), i), root.report());
        if (!reader.valid()) continue;
        DemolitionPoint point;
        reader.Vec3("position", point.position, Need::Required);
        Size(reader, point.size, Need::Optional);
        // A point must have a wall. An empty list is reported, yet the point is still stored, with
        // no parts.
        if (const nlohmann::json* parts = List(reader, "wall", Need::Required)) {
            if (parts->empty())
                reader.report().Fault(reader.PathOf("wall"), "needs at least 1 part");
            for (size_t p = 0; p < parts->size(); ++p) {
                JsonObject part((*parts)[p], Item(reader.PathOf("wall"), p), root.report());
                if (!part.valid()) continue;
                WallPart wall;
                part.Vec3("position", wall.position, Need::Required);
                part.Vec3("rotation", wall.rotation, Need::Optional);
                Size(part, wall.size, Need::Required);
                Material(part, context, wall.material);
                part.Finish();
                point.wall.push_back(std::move(wall));
            }
        }
        reader.Finish();
        level.demolition.push_back(std::move(point));
    }
}

// Extents in metres that a prop has until its own size is read. They depend on the type alone, so
// the type has to be known before this is called.
glm::vec3 DefaultSize(PropType type) {
    switch (type) {
        case PropType::ExplosiveBarrel:
            return {0.6f, 0.9f, 0.6f};
        case PropType::Vehicle:
            return {2.4f, 2.6f, 6.5f};
        case PropType::Mine:
            return {0.4f, 0.12f, 0.4f};
        case PropType::CoinChest:
            return {1.0f, 0.7f, 0.6f};
        case PropType::Breakable:
            return {0.8f, 0.8f, 0.8f};
        case PropType::FallingProp:
            return {0.25f, 0.25f, 0.25f};
        case PropType::Door:
            return {1.1f, 2.2f, 0.12f};
        case PropType::AmmoBox:
            return {0.6f, 0.35f, 0.4f};
        case PropType::Flag:
            return {1.5f, 6.0f, 1.0f};  // cloth length, pole height, cloth height
        // Reached by the four zone types and by random explosions. A zone has to give its own
        // size, so this one only stands in until then; a random explosion reads no size and keeps
        // it.
        default:
            return {4, 2, 4};
    }
}

// A breakable's look chooses its default hit points: a crate takes a burst, a bottle one shot.
void ReadBreakable(JsonObject& reader, PropData& prop) {
    // Set before the read, so that the choice of hit points below has a model to go by when the
    // entry names none.
    prop.model = "crate";
    if (reader.String("model", prop.model, Need::Optional, 64) &&
        !OneOf(kBreakableModels, prop.model)) {
        reader.report().Fault(
            reader.PathOf("model"),
            fmt::format("unknown breakable '{}' (one of {})", prop.model, Names(kBreakableModels)));
    }
    // Follows the model just read and serves as the default for the next read: a barrel starts at
    // 200 unless hitPoints gives another number. An unknown model, already reported above, falls
    // through to 150.
    prop.hitPoints = prop.model == "bottle"   ? 10.0f
                     : prop.model == "glass"  ? 30.0f
                     : prop.model == "barrel" ? 200.0f
                                              : 150.0f;
    reader.Float("hitPoints", prop.hitPoints, Need::Optional, 1.0f, 100000.0f);
}

// An edge-climb trigger arms a zone of the same level, which stands disarmed until then.
void CheckArmed(JsonObject& root, LevelData& level) {
    // Runs over the finished list because a trigger may name a prop that stands after it, which
    // ReadProps has not reached when it reads arms.
    for (size_t i = 0; i < level.props.size(); ++i) {
        const PropData& prop = level.props[i];
        // A negative number cannot be an index, and the cast below would turn it into a huge one.
        // It needs no fault here, as ReadProps already asks for 0 or more.
        if (prop.type != PropType::EdgeClimbTrigger || prop.arms < 0) continue;
        const auto target = static_cast<size_t>(prop.arms);
        // The range test comes first, so that the lookups after it stay inside the list. With 5
        // props, a trigger that arms 2 passes if prop 2 is a damage zone; one that arms 5, or a
        // water prop, does not.
        const bool zone = target < level.props.size() && target != i &&
                          (level.props[target].type == PropType::DamageZone ||
                           level.props[target].type == PropType::PartnerFollowZone);
        if (!zone) {
            root.report().Fault(fmt::format("{}/{}/arms", root.PathOf("props"), i),
                                "must be the index of a damage_zone or partner_follow_zone prop");
        }
    }
}

// The keys an entry may hold depend on its type, so the type is settled first and each block below
// then asks only for the keys of its own types.
void ReadProps(JsonObject& root, const Context& context, LevelData& level) {
    const nlohmann::json* list = List(root, "props", Need::Optional);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->size(); ++i) {
        JsonObject reader((*list)[i], Item(root.PathOf("props"), i), root.report());
        if (!reader.valid()) continue;
        PropData prop;
        std::string type;
        bool known = false;
        if (reader.String("type", type, Need::Required, 64)) {
            for (const auto& [name, value] : kPropTypes) {
                if (name == type) {
                    prop.type = value;
                    known = true;
                }
            }
            // After this fault the prop keeps the type PropData gave it, and the rest of the entry
            // is read as that type.
            if (!known) {
                std::string names;
                // Joined by hand because Names takes plain names, while this table holds pairs.
                for (const auto& entry : kPropTypes)
                    names += (names.empty() ? "" : ", ") + std::string(entry.first);
                reader.report().Fault(
                    reader.PathOf("type"),
                    fmt::format("unknown prop type '{}' (one of {})", type, names));
            }
        }
        // Has to stand between the type lookup, which it depends on, and the Size call below,
        // which may replace it.
        prop.size = DefaultSize(prop.type);
        // These four mark an area and have no natural extent to fall back on, so they must state
        // their size. Other props that read a size may leave it out and keep the default.
        const bool isZone = prop.type == PropType::Water || prop.type == PropType::DamageZone ||
                            prop.type == PropType::PartnerFollowZone ||
                            prop.type == PropType::EdgeClimbTrigger;
        if (prop.type == PropType::RandomExplosion) {
            // The point to use is drawn from 0 to count - 2, so one point alone is never usable.
            prop.minPo = Points(reader, "minPo", Need::Required, 2);
            // This type has no position key, so its first point stands in for one. The list can be
            // empty after a fault, and front() on an empty vector is undefined, hence the test.
            if (!prop.minPo.empty()) prop.position = prop.minPo.front();
        } else {
            reader.Vec3("position", prop.position, Need::Required);
            reader.Vec3("rotation", prop.rotation, Need::Optional);
            Size(reader, prop.size, isZone ? Need::Required : Need::Optional);
        }
        if (prop.type == PropType::Vehicle) {
            prop.model = "truck";
            reader.String("model", prop.model, Need::Optional, 64);
            reader.Bool("explosive", prop.explosive, Need::Optional);
        }
        // Must come before the optional radius read below, or it would overwrite the value from
        // the level.
        if (prop.type == PropType::Mine) prop.radius = 2;
        if (prop.type == PropType::ExplosiveBarrel || prop.type == PropType::Vehicle ||
            prop.type == PropType::Mine) {
            // Mines share the explosion fields with barrels and vehicles but are not asked for hit
            // points.
            if (prop.type != PropType::Mine) {
                reader.Float("hitPoints", prop.hitPoints, Need::Optional, 1.0f, 100000.0f);
            }
            reader.Float("explosionDamage", prop.explosionDamage, Need::Optional, 0.0f, 100000.0f);
            reader.Float("radius", prop.radius, Need::Optional, 0.1f, 100.0f);
        }
        if (prop.type == PropType::DamageZone) {
            reader.Float("damagePerSecond", prop.damagePerSecond, Need::Optional, 0.1f, 100000.0f);
        }
        if (prop.type == PropType::Breakable) ReadBreakable(reader, prop);
        if (prop.type == PropType::Door) reader.Bool("open", prop.open, Need::Optional);
        if (prop.type == PropType::AmmoBox)
            reader.Int("magazines", prop.magazines, Need::Optional, 1, 50);
        if (prop.type == PropType::Flag) {
            prop.material = "container_red";
            Material(reader, context, prop.material);
            // Turns the name into the colour itself. If the palette lacks the name, Material has
            // already reported it, so the failed lookup stays silent here and the prop keeps the
            // colour it had.
            if (context.environment != nullptr) {
                if (const glm::vec4* c = context.environment->FindColour(prop.material))
                    prop.colour = *c;
            }
        }
        if (prop.type == PropType::EdgeClimbTrigger)
            reader.Int("arms", prop.arms, Need::Required, 0, kMaxItems - 1);
        reader.Finish();
        level.props.push_back(std::move(prop));
    }
}

void ReadMoveChains(JsonObject& root, LevelData& level) {
    const nlohmann::json* list = List(root, "moveChains", Need::Optional);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->size(); ++i) {
        JsonObject reader((*list)[i], Item(root.PathOf("moveChains"), i), root.report());
        if (!reader.valid()) continue;
        MoveChain chain;
        // Checked in two steps: first the fixed range of 0 to 1, then the partners this level
        // really has. With one partner, 1 passes the first step and fails the second.
        if (reader.Int("partner", chain.partner, Need::Required, 0, kMaxPartners - 1) &&
            static_cast<size_t>(chain.partner) >= level.partners.size()) {
            reader.report().Fault(reader.PathOf("partner"),
                                  fmt::format("the level has {} partners", level.partners.size()));
        }
        const nlohmann::json* links = List(reader, "links", Need::Required);
        if (links != nullptr && links->empty())
            reader.report().Fault(reader.PathOf("links"), "needs at least 1 link");
        // The null test is part of the loop condition, so a missing list just skips the loop and
        // the chain is stored without links.
        for (size_t l = 0; links != nullptr && l < links->size(); ++l) {
            JsonObject link((*links)[l], Item(reader.PathOf("links"), l), reader.report());
            if (!link.valid()) continue;
            MoveLink m;
            link.Vec3("position", m.position, Need::Required);
            Size(link, m.size, Need::Optional);
            link.Vec3("movePosition", m.movePosition, Need::Required);
            link.Bool("runToGoal", m.runToGoal, Need::Optional);
            link.Finish();
            chain.links.push_back(m);
        }
        reader.Finish();
        level.moveChains.push_back(std::move(chain));
    }
}

void ReadWalkers(JsonObject& root, LevelData& level) {
    const nlohmann::json* list = List(root, "walkers", Need::Optional);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->size(); ++i) {
        JsonObject reader((*list)[i], Item(root.PathOf("walkers"), i), root.report());
        if (!reader.valid()) continue;
        WalkerData walker;
        if (reader.String("model", walker.model, Need::Optional, 64) &&
            !OneOf(kWalkerModels, walker.model)) {
            reader.report().Fault(
                reader.PathOf("model"),
                fmt::format("unknown walker '{}' (one of {})", walker.model, Names(kWalkerModels)));
        }
        walker.waypoints = Points(reader, "waypoints", Need::Required, 2);
        for (size_t w = 0; w < walker.waypoints.size(); ++w) {
            const glm::vec3& a = walker.waypoints[w];
            // The modulo closes the circuit: three points give the pairs 0-1, 1-2 and 2-0, so the
            // way back to the start is measured as well. A single point is paired with itself at
            // distance 0 and fails too.
            const glm::vec3& b = walker.waypoints[(w + 1) % walker.waypoints.size()];
            // Exactly 5 m already counts as too close, since a walker turns for the next point
            // within that distance. The fault names the second point of the pair, which for the
            // last leg is point 0.
            if (glm::length(b - a) <= kWalkerArrival) {
                reader.report().Fault(
                    Item(reader.PathOf("waypoints"), (w + 1) % walker.waypoints.size()),
                    fmt::format("closer than {:.0f} m to the point before it: the walker "
                                "would never leave",
                                kWalkerArrival));
            }
        }
        reader.Float("speed", walker.speed, Need::Optional, 0.1f, 20.0f);
        reader.Float("pauseMin", walker.pauseMin, Need::Optional, 0.0f, 600.0f);
        reader.Float("pauseMax", walker.pauseMax, Need::Optional, 0.0f, 600.0f);
        // Compared after both reads, whether or not the level gave both values. A pauseMin given
        // alone can therefore fail against the pauseMax that WalkerData brings.
        if (walker.pauseMax < walker.pauseMin)
            reader.report().Fault(reader.PathOf("pauseMax"), "must not be below pauseMin");
        reader.Finish();
        level.walkers.push_back(std::move(walker));
    }
}

void ReadSpawners(JsonObject& root, LevelData& level) {
    const nlohmann::json* list = List(root, "spawners", Need::Optional);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->size(); ++i) {
        JsonObject reader((*list)[i], Item(root.PathOf("spawners"), i), root.report());
        if (!reader.valid()) continue;
        // Covers the whole entry: a fault in any field, not only in the route, skips the check at
        // the end. Dropped route points would make the route look shorter than the level wrote it.
        const int faultsBefore = reader.report().faultCount();
        SpawnerData spawner;
        EnemyKind(reader, "kind", spawner.kind, Need::Required);
        Faction(reader, spawner.faction);
        reader.Vec3("position", spawner.position, Need::Required);
        Heading(reader, "heading", spawner.heading, Need::Optional);
        reader.Float("spawnDelay", spawner.spawnDelay, Need::Optional, 0.0f, 3600.0f);
        reader.Int("maxActiveNpcs", spawner.maxActiveNpcs, Need::Optional, 1, 64);
        reader.Int("NpcsToSpawn", spawner.NpcsToSpawn, Need::Optional, 0, 1000);
        reader.Bool("unlimitedSpawning", spawner.unlimitedSpawning, Need::Optional);
        reader.Bool("huntPlayer", spawner.huntPlayer, Need::Optional);
        // No minimum here, as a spawner that hunts the player can do without a route. For the
        // others the check below asks for one: with an empty route even firstWaypoint 0 fails,
        // because 0 >= 0.
        spawner.route = Points(reader, "route", Need::Optional, 0);
        reader.Int("firstWaypoint", spawner.firstWaypoint, Need::Optional, 0, kMaxItems);
        reader.Finish();
        // Soldiers that do not hunt the player are sent to the route's firstWaypoint entry
        // (counted from 0): without it they would have nowhere to go.
        if (reader.report().faultCount() == faultsBefore && !spawner.huntPlayer &&
            static_cast<size_t>(spawner.firstWaypoint) >= spawner.route.size()) {
            reader.report().Fault(
                reader.PathOf("firstWaypoint"),
                fmt::format("is {} but the route has {} points (counted from 0); a spawner that "
                            "does not hunt the player needs that point",
                            spawner.firstWaypoint, spawner.route.size()));
        }
        level.spawners.push_back(std::move(spawner));
    }
}

// Reads one of the parallel lists of a wave, in which entry i belongs to the i-th spawner in
// NpcSpawners. A list of another length is a fault and gives an empty result. An entry that
// readOne refuses is left out, so the columns match up by index only if no fault was reported;
// readOne has to report its own.
template <typename T, typename ReadOne>
std::vector<T> Column(JsonObject& reader, std::string_view key, size_t count, ReadOne readOne) {
    std::vector<T> values;
    // Array is enough here instead of List: the exact length test also limits the size, because
    // count comes from a list of at most kMaxItems entries.
    const nlohmann::json* list = reader.Array(key, Need::Required);
    if (list == nullptr) return values;
    if (list->size() != count) {
        reader.report().Fault(reader.PathOf(key),
                              fmt::format("has {} entries but the wave manager has {} spawners",
                                          list->size(), count));
        return values;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        T value{};
        if (readOne((*list)[i], Item(reader.PathOf(key), i), value)) values.push_back(value);
    }
    return values;
}

void ReadWaves(JsonObject& root, LevelData& level) {
    const nlohmann::json* value = root.Object("waveManager", Need::Optional);
    if (value == nullptr) return;
    JsonObject reader(*value, root.PathOf("waveManager"), root.report());
    JsonReport& report = root.report();
    WaveManagerData manager;
    if (const nlohmann::json* list = List(reader, "NpcSpawners", Need::Required)) {
        if (list->empty()) report.Fault(reader.PathOf("NpcSpawners"), "needs at least 1 spawner");
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = Item(reader.PathOf("NpcSpawners"), i);
            int index = 0;
            // Only a coarse range. Whether the spawner exists is settled next, against those
            // ReadSpawners stored.
            if (!JsonObject::ReadInt((*list)[i], path, report, index, 0, kMaxItems)) continue;
            if (static_cast<size_t>(index) >= level.spawners.size()) {
                report.Fault(path, fmt::format("no spawner {} (the level has {})", index,
                                               level.spawners.size()));
            } else if (std::find(manager.NpcSpawners.begin(), manager.NpcSpawners.end(), index) !=
                       manager.NpcSpawners.end()) {
                report.Fault(path, fmt::format("spawner {} is listed twice", index));
            } else {
                // Only existing spawners not yet listed get this far. A repeat would give one
                // spawner two entries in each column of a wave.
                manager.NpcSpawners.push_back(index);
            }
        }
    }
    reader.Float("warmupTime", manager.warmupTime, Need::Optional, 0.0f, 3600.0f);
    if (const nlohmann::json* waves = List(reader, "waves", Need::Required)) {
        if (waves->empty()) report.Fault(reader.PathOf("waves"), "needs at least 1 wave");
        // Counts the accepted spawners, not the entries in the document: [0, 0, 1] leaves 2, and
        // columns with three entries are then reported as well. The spawner list must therefore be
        // complete before any wave is read.
        const size_t count = manager.NpcSpawners.size();
        for (size_t w = 0; w < waves->size(); ++w) {
            JsonObject wave((*waves)[w], Item(reader.PathOf("waves"), w), report);
            if (!wave.valid()) continue;
            WaveData data;
            // A count may be 0, so a wave can leave a spawner idle without breaking the
            // one-entry-per-spawner layout.
            const auto readInt = [&](const nlohmann::json& v, const std::string& p, int& out) {
                return JsonObject::ReadInt(v, p, report, out, 0, 1000);
            };
            data.NpcCounts = Column<int>(wave, "NpcCounts", count, readInt);
            // Starts at 1, unlike the counts, and ends at 64, the same range as a spawner's own
            // maxActiveNpcs.
            data.NpcLoads =
                Column<int>(wave, "NpcLoads", count,
                            [&](const nlohmann::json& v, const std::string& p, int& out) {
                                return JsonObject::ReadInt(v, p, report, out, 1, 64);
                            });
            data.NpcDelay =
                Column<float>(wave, "NpcDelay", count,
                              [&](const nlohmann::json& v, const std::string& p, float& out) {
                                  return JsonObject::ReadFloat(v, p, report, out, 0.0f, 3600.0f);
                              });
            // Returning false after the fault keeps an unknown kind out of the column, whereas
            // EnemyKind leaves it in its field.
            data.NpcTypes = Column<std::string>(
                wave, "NpcTypes", count,
                [&](const nlohmann::json& v, const std::string& p, std::string& out) {
                    if (!JsonObject::ReadString(v, p, report, out, 64)) return false;
                    if (IsEnemyKind(out)) return true;
                    report.Fault(p, fmt::format("unknown NPC kind '{}' (enemies are one of {})",
                                                out, JoinNames(kEnemyKinds)));
                    return false;
                });
            wave.Finish();
            manager.waves.push_back(std::move(data));
        }
    }
    reader.Finish();
    level.waveManager = std::move(manager);
}

// A level has at most one pass. If the object is there, the route, the drop zone and the drops are
// all required; speed and delay may be left out.
void ReadHelicopter(JsonObject& root, LevelData& level) {
    const nlohmann::json* value = root.Object("helicopter", Need::Optional);
    if (value == nullptr) return;
    JsonObject reader(*value, root.PathOf("helicopter"), root.report());
    HelicopterPass pass;
    pass.route = Points(reader, "route", Need::Required, 2);
    reader.Float("speed", pass.speed, Need::Optional, 1.0f, 200.0f);
    reader.Float("startDelay", pass.startDelay, Need::Optional, 0.0f, 3600.0f);
    if (const nlohmann::json* zone = reader.Object("dropZone", Need::Required)) {
        JsonObject zoneReader(*zone, reader.PathOf("dropZone"), root.report());
        zoneReader.Vec3("position", pass.dropZonePosition, Need::Required);
        Size(zoneReader, pass.dropZoneSize, Need::Required);
        zoneReader.Finish();
    }
    if (const nlohmann::json* list = List(reader, "ObjectActive", Need::Required)) {
        if (list->empty())
            root.report().Fault(reader.PathOf("ObjectActive"), "needs at least 1 entry");
        for (size_t i = 0; i < list->size(); ++i) {
            JsonObject entry((*list)[i], Item(reader.PathOf("ObjectActive"), i), root.report());
            if (!entry.valid()) continue;
            HeliDrop drop;
            EnemyKind(entry, "genObject", drop.genObject, Need::Optional);
            // Read directly because Faction makes the key required. The allowed values are the
            // same 2 and 3.
            entry.Int("faction", drop.faction, Need::Optional, 2, 3);
            entry.Vec3("genposition", drop.genposition, Need::Required);
            entry.Int("numOfObject", drop.numOfObject, Need::Required, 0, 1000);
            entry.Finish();
            pass.ObjectActive.push_back(std::move(drop));
        }
    }
    reader.Finish();
    level.helicopter = std::move(pass);
}
}  // namespace

// Adds to level without clearing its lists, so it should be given a fresh one: indices are checked
// against everything in those lists, older entries included. It returns nothing; the outcome is in
// report.
void LevelParser::Read(const nlohmann::json& document, const EnvironmentData* environment,
                       JsonReport& report, LevelData& level) {
    // An environment that is not valid is treated as none, so the code below has to test only for
    // null. The region, wall and flag colour names then go unchecked.
    const Context context{environment != nullptr && environment->valid ? environment : nullptr,
                          report};
    JsonObject root(document, "", report);
    if (!root.valid()) return;
    // Lowest and highest allowed value are the same, so exactly one format version is accepted and
    // the number need not be kept.
    int format = kFormatVersion;
    root.Int("format", format, Need::Required, kFormatVersion, kFormatVersion);
    root.String("name", level.name, Need::Required, 64);
    root.String("nameKey", level.nameKey, Need::Required, 64);
    root.String("briefing", level.briefing, Need::Required, 2000);
    root.String("briefingKey", level.briefingKey, Need::Required, 64);
    // Looked up only if a name was read and an environment is there, so a missing region does not
    // bring a second fault.
    if (root.String("region", level.region, Need::Required, 64) && context.environment &&
        context.environment->FindRegion(level.region) == nullptr) {
        report.Fault(root.PathOf("region"),
                     fmt::format("no region named '{}' in the environment", level.region));
    }
    root.Int("tagetkill", level.tagetkill, Need::Required, 0, 1000);
    root.Int("Numc4explosion", level.Numc4explosion, Need::Required, 0, 64);
    root.Vec3("playerPosition", level.playerPosition, Need::Required);
    Heading(root, "Y_RotaionPlayer", level.Y_RotaionPlayer, Need::Required);
    ReadEnemies(root, level);
    ReadPartners(root, level);
    ReadDemolition(root, context, level);
    ReadProps(root, context, level);
    ReadSpawners(root, level);
    // Before ReadSpawners this would find no spawners in a fresh level and report each number in
    // NpcSpawners as unknown.
    ReadWaves(root, level);
    ReadHelicopter(root, level);
    CheckArmed(root, level);
    // Compares against level.partners, so it would refuse each partner number if moved above
    // ReadPartners.
    ReadMoveChains(root, level);
    ReadWalkers(root, level);
    // Last, because each section above still takes its own key from root.
    root.Finish();
}
