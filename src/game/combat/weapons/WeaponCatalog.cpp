/*
 * Turns a JSON list of weapons into checked settings and later copies them onto live weapons. A
 * table pairs each setting name with a pointer to a WeaponBehavior member, and the type of that
 * member decides both how the JSON value is read and how it is written back. Parse builds a
 * catalogue from text, Reload feeds it the file, and Get loads on first use and hands out one
 * shared catalogue that Set replaces. A faulty setting is reported and dropped, so the weapon
 * keeps its own value and the rest of the entry still counts.
 */
#include "game/combat/weapons/WeaponCatalog.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "game/combat/weapons/WeaponBehavior.h"

namespace {
using json = nlohmann::json;
// Infinity stands for no limit of its own; Reader narrows it to its general bound before
// converting to int or float.
constexpr double kNoMin = -std::numeric_limits<double>::infinity();
constexpr double kNoMax = std::numeric_limits<double>::infinity();
constexpr size_t kMaxEntries = 1000;  // weapons in one list

using Member = std::variant<float WeaponBehavior::*, int WeaponBehavior::*, bool WeaponBehavior::*,
                            uint32_t WeaponBehavior::*, AudioClipPtr WeaponBehavior::*,
                            glm::vec3 WeaponBehavior::*, std::string WeaponBehavior::*>;

// The limits matter only for int and float members; reading the other types ignores them. The name
// points to a string literal from the macro, so it lives as long as the program.
struct Field {
    const char* name;
    Member member;
    double min = kNoMin;  // numbers below are faults
    double max = kNoMax;
};

// Makes the JSON key from the member's own name, so the two cannot drift apart; renaming a member
// therefore also renames the key that weapon files must use. The limits are optional, and the
// comma before them appears only when they are given.
#define WB_FIELD(f, ...)                                  \
    Field {                                               \
#f, &WeaponBehavior::f __VA_OPT__(, ) __VA_ARGS__ \
    }

// Every setting a weapon entry may give. Counts, times and distances cannot be negative; a
// rate of fire of 0 would fire every frame, so it has a floor of 10 ms.
const std::vector<Field>& Fields() {
    // Built once on first use and constant afterwards, so the pointers that FindField returns stay
    // valid.
    static const std::vector<Field> fields = {
        WB_FIELD(haveWeapon),
        WB_FIELD(cycleSelect),
        WB_FIELD(droppable),
        WB_FIELD(addsToTotalWeaps),
        WB_FIELD(dropWillDupe),
        WB_FIELD(doubleGun),
        WB_FIELD(verticalWeapon),
        WB_FIELD(PistolSprintAnim),
        WB_FIELD(weaponDropObj),
        WB_FIELD(ammo, 0),
        WB_FIELD(bulletsLeft, 0),
        WB_FIELD(bulletsPerClip, 0),
        WB_FIELD(bulletsToReload, 0),
        WB_FIELD(maxAmmo, 0),
        WB_FIELD(doReload),
        WB_FIELD(nonReloadWeapon),
        WB_FIELD(meleeIfNoAmmo),
        WB_FIELD(damage, 0),
        WB_FIELD(force, 0),
        WB_FIELD(range, 0),
        WB_FIELD(bulletMask),
        WB_FIELD(liquidMask),
        WB_FIELD(projectileCount, 1, 64),
        WB_FIELD(shotOriginDist, 0),
        WB_FIELD(useTracers),
        WB_FIELD(silentShots),
        WB_FIELD(fireRate, 0.01),
        WB_FIELD(semiAuto),
        WB_FIELD(burstFire),
        WB_FIELD(burstAndAuto),
        WB_FIELD(burstShots, 1),
        WB_FIELD(fireModeSelectable),
        WB_FIELD(disableFiring),
        WB_FIELD(fireableUnderwater),
        WB_FIELD(shotSpread, 0, 1),
        WB_FIELD(useRecoilIncrease),
        WB_FIELD(shotsBeforeRecoil, 0),
        WB_FIELD(aimDirRecoilIncrease, 0.01),
        WB_FIELD(viewKickIncrease, 0.01),
        WB_FIELD(useWeaponKick),
        WB_FIELD(kickUp, 0),
        WB_FIELD(kickSide, 0),
        WB_FIELD(kickRoll, 0),
        WB_FIELD(useViewClimb),
        WB_FIELD(viewClimbUp),
        WB_FIELD(viewClimbSide),
        WB_FIELD(viewClimbRight),
        WB_FIELD(readyTime, 0),
        WB_FIELD(offhandThrowReadyMod, 0),
        WB_FIELD(recoveryTimeAmt, 0),
        WB_FIELD(fireOnRelease),
        WB_FIELD(pullTime, 0),
        WB_FIELD(releaseTime, 0),
        WB_FIELD(maxHoldTime, 0.01),
        WB_FIELD(projectilePoolIndex, 0),
        WB_FIELD(projectileTemplate),
        WB_FIELD(projectilePoolSize, 1, 64),
        WB_FIELD(projectileForce, 0),
        WB_FIELD(pullProjectileForce),
        WB_FIELD(minimumProjForce, 0),
        WB_FIELD(projRotUp),
        WB_FIELD(projRotSide),
        WB_FIELD(projSpawnForward, 0),
        WB_FIELD(fuseTime, 0),
        WB_FIELD(meleeSwingDelay, 0),
        WB_FIELD(meleeAttackTime, 0),
        WB_FIELD(offhandMeleeDamage, 0),
        WB_FIELD(offhandMeleeRange, 0),
        WB_FIELD(offhandMeleeDelay, 0),
        WB_FIELD(allowDownwardMelee),
        WB_FIELD(canZoom),
        WB_FIELD(canJumpZoom),
        WB_FIELD(zoomSensitivity, 0),
        WB_FIELD(zoomFOV, 1, 179),
        WB_FIELD(zoomFOVTp, 0, 179),
        WB_FIELD(zoomFOVDz, 1, 179),
        WB_FIELD(zoomIsBlock),
        WB_FIELD(blockDefenseAmt, 0, 1),
        WB_FIELD(blockCoverage, -1, 1),
        WB_FIELD(onlyBlockMelee),
        WB_FIELD(hitCancelsBlock),
        WB_FIELD(shootFromBlock),
        WB_FIELD(blockSound),
        WB_FIELD(showAimingCrosshair),
        WB_FIELD(showZoomedCrosshair),
        WB_FIELD(unzoomPosition),
        WB_FIELD(zoomPosition),
        WB_FIELD(sprintPosition),
        WB_FIELD(kickBackAmtUnzoom),
        WB_FIELD(kickBackAmtZoom),
        WB_FIELD(pullBackAmt),
        WB_FIELD(idleSwayAmt, 0),
        WB_FIELD(zoomIdleSwayAmt, 0),
        WB_FIELD(fireSnd),
        WB_FIELD(meleeSnd),
        WB_FIELD(reloadSnd),
        WB_FIELD(reloadLastSnd),
        WB_FIELD(noammoSnd),
        WB_FIELD(readySnd),
        WB_FIELD(pullSnd),
        WB_FIELD(sightsUpSnd),
        WB_FIELD(sightsDownSnd),
        WB_FIELD(fireVol, 0, 1),
        WB_FIELD(muzzleLightDelay, 0),
        WB_FIELD(spawnShell),
        WB_FIELD(reloadTime, 0),
        WB_FIELD(reloadLastTime, 0),
    };
    return fields;
}
#undef WB_FIELD

const Field* FindField(std::string_view name) {
    // The match is exact and case-sensitive. A linear search is enough because it runs while
    // settings are read, looked up or applied, over a table of modest size.
    for (const Field& f : Fields())
        if (name == f.name) return &f;
    return nullptr;
}

bool PlainName(const std::string& name) {
    if (name.size() > 64) return false;
    // Dots and slashes are refused, so a name like ../x cannot form a path. The cast is needed
    // because isalnum is undefined for negative char values. An empty name passes this test.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Reads one file's entries, reporting each fault with its JSON path.
class Reader {
  public:
    explicit Reader(JsonReport& report) : report_(report) {}

    std::optional<WeaponSetting> Setting(const Field& f, const json& v, const std::string& path) {
        // The visit serves only to pick the branch by member type. No weapon exists at this point,
        // so the member pointer is never followed, only its type is used.
        return std::visit(
            [&](auto member) -> std::optional<WeaponSetting> {
                using T = std::remove_reference_t<decltype(std::declval<WeaponBehavior>().*member)>;
                if constexpr (std::is_same_v<T, bool>) {
                    bool b = false;
                    if (!JsonObject::ReadBool(v, path, report_, b)) return std::nullopt;
                    return WeaponSetting{f.name, b};
                } else if constexpr (std::is_same_v<T, int>) {
                    int n = 0;
                    // Converting an infinite limit to int would be undefined, so it is cut to the
                    // general bound first. For ammo, with a minimum of 0, the accepted range
                    // becomes 0 to 1000000.
                    const int lo = static_cast<int>(std::max(f.min, -kLargest));
                    const int hi = static_cast<int>(std::min(f.max, kLargest));
                    if (!JsonObject::ReadInt(v, path, report_, n, lo, hi)) return std::nullopt;
                    // Whole numbers share the double alternative with floats. Within these bounds
                    // a double holds each of them exactly, so Apply gets the same number back.
                    return WeaponSetting{f.name, static_cast<double>(n)};
                } else if constexpr (std::is_same_v<T, float>) {
                    float n = 0;
                    const auto lo = static_cast<float>(std::max(f.min, -kLargest));
                    const auto hi = static_cast<float>(std::min(f.max, kLargest));
                    if (!JsonObject::ReadFloat(v, path, report_, n, lo, hi)) return std::nullopt;
                    return WeaponSetting{f.name, static_cast<double>(n)};
                } else if constexpr (std::is_same_v<T, uint32_t>) {
                    // A layer mask as the list of its layers.
                    if (!v.is_array() || v.size() > 32)
                        return Bad(path, "expected a list of layers 0..31");
                    // The list [0, 4, 13] gives 1 + 16 + 8192 = 8209. Repeating a layer changes
                    // nothing, and an empty list is a valid mask that matches no layer. One bad
                    // layer drops the whole setting, so a half-read mask is not used.
                    uint32_t mask = 0;
                    for (size_t i = 0; i < v.size(); ++i) {
                        int layer = 0;
                        if (!JsonObject::ReadInt(v[i], JsonObject::Index(path, i), report_, layer,
                                                 0, 31))
                            return std::nullopt;
                        mask |= 1u << layer;
                    }
                    return WeaponSetting{f.name, mask};
                } else if constexpr (std::is_same_v<T, glm::vec3>) {
                    glm::vec3 p{0.0f};
                    if (!JsonObject::ReadVec3(v, path, report_, p, 1000.0f)) return std::nullopt;
                    return WeaponSetting{f.name, p};
                } else {
                    // Takes both plain text and sounds. A sound is kept as its name here, and the
                    // clip is loaded only when Apply runs, so parsing needs no audio files.
                    std::string name;
                    if (!JsonObject::ReadString(v, path, report_, name, 64)) return std::nullopt;
                    // A sound names a file of data/sounds; nothing may lead out of that folder.
                    if (std::is_same_v<T, AudioClipPtr> && !PlainName(name))
                        return Bad(path,
                                   "a sound is a file name of data/sounds without .wav "
                                   "(letters, digits, '_' and '-')");
                    return WeaponSetting{f.name, name};
                }
            },
            f.member);
    }

    std::optional<WeaponEntry> Entry(const json& value, const std::string& path) {
        JsonObject e(value, path, report_);
        if (!e.valid()) return std::nullopt;
        WeaponEntry entry;
        // The id is the one thing an entry cannot do without; lacking it, the whole entry is given
        // up.
        if (!e.String("id", entry.id, Need::Required, 64)) return std::nullopt;
        e.String("model", entry.model, Need::Optional, 64);
        if (const json* settings = e.Object("settings", Need::Optional)) {
            for (auto it = settings->begin(); it != settings->end(); ++it) {
                const std::string sp =
                    e.PathOf("settings") + "/" + JsonReport::PointerSegment(it.key());
                // Keys with a leading underscore are passed over without a notice, which leaves
                // room for remarks inside the settings.
                if (it.key().starts_with("_")) continue;
                const Field* f = FindField(it.key());
                if (!f) {
                    // Only a notice, not a fault, so a file with a setting this program does not
                    // know still loads.
                    report_.Notice(sp, "unknown setting, ignored");
                    continue;
                }
                // A value that fails its check is simply not added; the settings around it are
                // kept.
                if (auto v = Setting(*f, *it, sp)) entry.settings.push_back(std::move(*v));
            }
        }
        e.Finish();
        // Runs after the optional read, so an entry without a model uses its id as the model name.
        if (entry.model.empty()) entry.model = entry.id;
        return entry;
    }

  private:
    // Far beyond any tuning value; larger numbers are typing slips.
    static constexpr double kLargest = 1e6;

    // Returning nullopt_t lets a caller report and leave in one statement. The message holds
    // because a setting missing from the entry is one Apply does not touch.
    std::nullopt_t Bad(const std::string& path, const std::string& reason) {
        report_.Fault(path, reason + "; the built-in value stays");
        return std::nullopt;
    }
    // Held by reference, so the report has to outlive the reader.
    JsonReport& report_;
};

WeaponCatalog& Shipped() {
    static WeaponCatalog catalog;
    return catalog;
}
// Kept apart from the catalogue because an empty catalogue is a valid outcome: after a failed
// read, Get does not try the file again on each call.
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}
}  // namespace

WeaponCatalog WeaponCatalog::Parse(std::string_view text, const std::string& source) {
    WeaponCatalog out;
    // Named before anything can fail, so even unreadable text yields a catalogue whose empty hands
    // can be found.
    out.hands_.id = "hands";
    JsonReport report(source);
    Reader r(report);
    const std::optional<json> doc = JsonText::Parse(text, report);
    if (!doc) {
        out.faults_ = report.faultCount();  // no weapons beyond the empty hands
        return out;
    }
    JsonObject root(*doc, "", report);
    int format = 0;
    root.Int("format", format, Need::Required, 1, 1);
    if (const json* hands = root.Value("hands", Need::Optional)) {
        // If the entry for the hands is unusable, the default set above stays in place.
        if (auto entry = r.Entry(*hands, "/hands")) out.hands_ = std::move(*entry);
    }
    // A game with no guns has nothing to sell or fight with: the list must hold one at least.
    for (const char* key : {"guns", "grenades"}) {
        // Wrapping one side in a string_view compares the characters; comparing two char pointers
        // would compare addresses.
        const bool guns = key == std::string_view("guns");
        const json* list =
            root.Array(key, guns ? Need::Required : Need::Optional, guns ? 1 : 0, kMaxEntries);
        if (list == nullptr) continue;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = JsonObject::Index(root.PathOf(key), i);
            std::optional<WeaponEntry> entry = r.Entry((*list)[i], path);
            // Find searches what has been accepted so far, hands and both lists together, so the
            // first use of an id wins and a grenade cannot share one with a gun.
            if (entry && out.Find(entry->id)) {
                report.Fault(path + "/id", "'" + entry->id + "' is used twice; this one left out");
                entry.reset();
            }
            if (!entry && guns) {
                // Keep the slot so the store's later guns keep their numbers.
                WeaponEntry hole;
                // If the gun at index 2 repeats an earlier id, it becomes unusable_2 with valid
                // false and the gun at index 3 stays at 3. Grenades get no such filler: a bad one
                // is dropped and the later ones move up.
                hole.id = "unusable_" + std::to_string(i);
                hole.valid = false;
                entry = std::move(hole);
                report.Fault(path, "left out; its slot stays empty");
            }
            if (entry) (guns ? out.guns_ : out.grenades_).push_back(std::move(*entry));
        }
    }
    root.Finish();
    // Read after Finish, so that whatever Finish reports is counted too.
    out.faults_ = report.faultCount();
    return out;
}

const WeaponCatalog& WeaponCatalog::Get() {
    if (!Loaded()) Reload();
    return Shipped();
}

// The new contents are moved into the same shared object, so a reference from Get stays good, but
// pointers to guns or grenades obtained earlier from Gun or Find no longer do. Marking it loaded
// keeps the next Get from replacing this catalogue with the file.
void WeaponCatalog::Set(WeaponCatalog catalog) {
    Shipped() = std::move(catalog);
    Loaded() = true;
}

// Replaces the current catalogue even when the file cannot be read, so a failed reload does not
// leave the earlier weapons in use.
void WeaponCatalog::Reload() {
    const std::filesystem::path path = ContentFolder::Path() / kFileName;
    JsonReport report(kFileName);
    const std::optional<std::string> text = JsonText::ReadBytes(path, report);
    if (!text) {
        Set(WeaponCatalog{});  // no weapons beyond the empty hands
        return;
    }
    Set(Parse(*text, kFileName));
}

// The item is the position in the gun list, and one out of range gives null. A filler slot is
// returned like any other, so callers have to look at its valid flag.
const WeaponEntry* WeaponCatalog::Gun(int item) const {
    if (item < 0 || item >= static_cast<int>(guns_.size())) return nullptr;
    return &guns_[static_cast<size_t>(item)];
}

const WeaponEntry* WeaponCatalog::Find(std::string_view id) const {
    // The hands come first, then guns, then grenades. The pointer leads into this catalogue and
    // lasts only as long as its lists are unchanged.
    if (hands_.id == id) return &hands_;
    for (const auto* list : {&guns_, &grenades_})
        for (const WeaponEntry& s : *list)
            if (s.id == id) return &s;
    return nullptr;
}

bool WeaponCatalog::IsSetting(std::string_view field) {
    return FindField(field) != nullptr;
}

void WeaponCatalog::Apply(const WeaponEntry& entry, WeaponBehavior& weapon) {
    // Only the settings present in the entry are written, so applying a second entry to the same
    // weapon leaves behind whatever the first one set and the second does not mention.
    for (const WeaponSetting& s : entry.settings) {
        const Field* f = FindField(s.field);
        if (!f) continue;
        std::visit(
            [&](auto member) {
                // A reference to the weapon's own member, so the assignments below change the
                // weapon directly.
                auto& slot = weapon.*member;
                using T = std::remove_reference_t<decltype(slot)>;
                if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>) {
                    // Each branch asks for the alternative that Setting stores for this member
                    // type. If the value holds another type, get_if gives null and the member
                    // keeps its value.
                    if (auto* d = std::get_if<double>(&s.value)) slot = static_cast<T>(*d);
                } else if constexpr (std::is_same_v<T, AudioClipPtr>) {
                    if (auto* name = std::get_if<std::string>(&s.value))
                        slot = AudioClip::Load("sounds/" + *name + ".wav");
                } else {
                    // Flags, masks, vectors and text are stored under their own type, so they are
                    // copied without conversion.
                    if (auto* v = std::get_if<T>(&s.value)) slot = *v;
                }
            },
            f->member);
    }
}
