#include "game/combat/weapons/WeaponCatalog.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"
#include "game/combat/weapons/WeaponBehavior.h"

namespace {
using json = nlohmann::json;
constexpr double kNoMin = -std::numeric_limits<double>::infinity();
constexpr double kNoMax = std::numeric_limits<double>::infinity();

using Member = std::variant<float WeaponBehavior::*, int WeaponBehavior::*, bool WeaponBehavior::*,
                            uint32_t WeaponBehavior::*, AudioClipPtr WeaponBehavior::*,
                            glm::vec3 WeaponBehavior::*, std::string WeaponBehavior::*>;

struct Field {
    const char* name;
    Member member;
    double min = kNoMin;  // numbers below are faults
    double max = kNoMax;
};

#define WB_FIELD(f, ...)                                  \
    Field {                                               \
#f, &WeaponBehavior::f __VA_OPT__(, ) __VA_ARGS__ \
    }

// Every setting a weapon entry may give. Counts, times and distances cannot be negative; a
// rate of fire of 0 would fire every frame, so it has a floor of 10 ms.
const std::vector<Field>& Fields() {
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
    for (const Field& f : Fields())
        if (name == f.name) return &f;
    return nullptr;
}

bool PlainName(const std::string& name) {
    if (name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Reads one file's entries, reporting each fault with its JSON path.
class Reader {
  public:
    explicit Reader(const std::string& source) : source_(source) {}

    void Fault(const std::string& path, const std::string& reason) {
        Log::Error("{}: {}: {}", source_, path, reason);
        ++faults;
    }

    std::optional<WeaponSetting> Setting(const Field& f, const json& v, const std::string& path) {
        return std::visit(
            [&](auto member) -> std::optional<WeaponSetting> {
                using T = std::remove_reference_t<decltype(std::declval<WeaponBehavior>().*member)>;
                if constexpr (std::is_same_v<T, bool>) {
                    if (!v.is_boolean()) return Bad(path, "expected true or false");
                    return WeaponSetting{f.name, v.get<bool>()};
                } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>) {
                    if (!v.is_number()) return Bad(path, "not a number");
                    const double d = v.get<double>();
                    if (!std::isfinite(d)) return Bad(path, "not a finite number");
                    if (std::is_same_v<T, int> && d != std::floor(d))
                        return Bad(path, "expected a whole number");
                    if (d < f.min) return Bad(path, fmt::format("below the least value {}", f.min));
                    if (d > f.max)
                        return Bad(path, fmt::format("above the largest value {}", f.max));
                    return WeaponSetting{f.name, d};
                } else if constexpr (std::is_same_v<T, uint32_t>) {
                    // A layer mask as the list of its layers.
                    if (!v.is_array()) return Bad(path, "expected a list of layers 0..31");
                    uint32_t mask = 0;
                    for (const json& layer : v) {
                        if (!layer.is_number_integer() || layer.get<int>() < 0 ||
                            layer.get<int>() > 31)
                            return Bad(path, "expected a list of layers 0..31");
                        mask |= 1u << layer.get<int>();
                    }
                    return WeaponSetting{f.name, mask};
                } else if constexpr (std::is_same_v<T, glm::vec3>) {
                    if (!v.is_array() || v.size() != 3) return Bad(path, "expected [x, y, z]");
                    glm::vec3 p;
                    for (int i = 0; i < 3; ++i) {
                        if (!v[i].is_number() || !std::isfinite(v[i].get<double>()))
                            return Bad(path, "expected [x, y, z]");
                        p[i] = v[i].get<float>();
                    }
                    return WeaponSetting{f.name, p};
                } else {
                    if (!v.is_string() || v.get<std::string>().empty())
                        return Bad(path, "expected a non-empty text");
                    const std::string name = v.get<std::string>();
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

    std::optional<WeaponEntry> Entry(const json& e, const std::string& path, bool store) {
        if (!e.is_object()) {
            Fault(path, "expected an object");
            return std::nullopt;
        }
        WeaponEntry entry;
        const auto id = e.find("id");
        if (id == e.end() || !id->is_string() || id->get<std::string>().empty()) {
            Fault(path + "/id", "required text missing");
            return std::nullopt;
        }
        entry.id = id->get<std::string>();
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& key = it.key();
            const std::string at = path + "/" + key;
            if (key == "id" || key.starts_with("_")) continue;
            if (key == "model") {
                if (!it->is_string())
                    Fault(at, "expected a text");
                else
                    entry.model = it->get<std::string>();
            } else if (key == "store") {
                if (!store)
                    Fault(at, "only store guns have a store entry; ignored");
                else
                    Store(*it, at, entry);
            } else if (key == "settings") {
                if (!it->is_object()) {
                    Fault(at, "expected an object of weapon settings");
                    continue;
                }
                for (auto s = it->begin(); s != it->end(); ++s) {
                    const std::string sp = at + "/" + s.key();
                    if (s.key().starts_with("_")) continue;
                    const Field* f = FindField(s.key());
                    if (!f) {
                        Fault(sp, "unknown setting, ignored");
                        continue;
                    }
                    if (auto v = Setting(*f, *s, sp)) entry.settings.push_back(std::move(*v));
                }
            } else {
                Fault(at, "unknown key, ignored");
            }
        }
        if (entry.model.empty()) entry.model = entry.id;
        if (store && entry.name.empty()) {
            Fault(path + "/store/name", "required text missing; the id is shown");
            entry.name = entry.id;
        }
        return entry;
    }

    void Store(const json& s, const std::string& at, WeaponEntry& entry) {
        if (!s.is_object()) return Fault(at, "expected an object with name, price and detail");
        for (auto it = s.begin(); it != s.end(); ++it) {
            const std::string sp = at + "/" + it.key();
            std::string* text = it.key() == "name"        ? &entry.name
                                : it.key() == "detail"    ? &entry.detail
                                : it.key() == "nameKey"   ? &entry.nameKey
                                : it.key() == "detailKey" ? &entry.detailKey
                                                          : nullptr;
            if (text) {
                if (!it->is_string() || it->get<std::string>().empty()) {
                    Fault(sp, "expected a non-empty text");
                    continue;
                }
                *text = it->get<std::string>();
            } else if (it.key() == "price") {
                if (!it->is_number_integer() || it->get<long long>() < 0 ||
                    it->get<long long>() > std::numeric_limits<int>::max()) {
                    Fault(sp, "expected a whole number of coins, 0 or more");
                    continue;
                }
                entry.price = it->get<int>();
            } else if (!it.key().starts_with("_")) {
                Fault(sp, "unknown key, ignored");
            }
        }
    }

    int faults = 0;

  private:
    std::nullopt_t Bad(const std::string& path, const std::string& reason) {
        Fault(path, reason + "; the built-in value stays");
        return std::nullopt;
    }
    const std::string& source_;
};

WeaponCatalog& Shipped() {
    static WeaponCatalog catalog;
    return catalog;
}
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}
}  // namespace

WeaponCatalog WeaponCatalog::Parse(std::string_view text, const std::string& source) {
    WeaponCatalog out;
    out.hands_.id = "hands";
    Reader r(source);
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        r.Fault("/", "not a JSON object; no weapons beyond the empty hands");
        out.faults_ = r.faults;
        return out;
    }
    if (auto f = doc.find("format"); f == doc.end() || !f->is_number_integer() || *f != 1)
        r.Fault("/format", "must be 1");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "format" || key.starts_with("_")) continue;
        if (key == "hands") {
            if (auto entry = r.Entry(*it, "/hands", false)) out.hands_ = std::move(*entry);
        } else if (key == "guns" || key == "grenades") {
            if (!it->is_array()) {
                r.Fault("/" + key, "expected a list");
                continue;
            }
            const bool guns = key == "guns";
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string path = "/" + key + "/" + std::to_string(i);
                std::optional<WeaponEntry> entry = r.Entry((*it)[i], path, guns);
                if (entry && out.Find(entry->id)) {
                    r.Fault(path + "/id", "'" + entry->id + "' is used twice; this one left out");
                    entry.reset();
                }
                if (!entry && guns) {
                    // Keep the slot so the store's later guns keep their numbers.
                    WeaponEntry hole;
                    hole.id = "unusable_" + std::to_string(i);
                    hole.name = hole.id;
                    hole.valid = false;
                    entry = std::move(hole);
                    r.Fault(path, "left out; its slot stays empty");
                }
                if (entry) (guns ? out.guns_ : out.grenades_).push_back(std::move(*entry));
            }
        } else {
            r.Fault("/" + key, "unknown key, ignored");
        }
    }
    out.faults_ = r.faults;
    return out;
}

const WeaponCatalog& WeaponCatalog::Get() {
    if (!Loaded()) Reload();
    return Shipped();
}

void WeaponCatalog::Set(WeaponCatalog catalog) {
    Shipped() = std::move(catalog);
    Loaded() = true;
}

void WeaponCatalog::Reload() {
    const std::filesystem::path path = ContentFolder::Path() / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot be read; no weapons beyond the empty hands", path.string());
        Set(WeaponCatalog{});
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Set(Parse(text.str(), kFileName));
}

const WeaponEntry* WeaponCatalog::Gun(int item) const {
    if (item < 0 || item >= static_cast<int>(guns_.size())) return nullptr;
    return &guns_[static_cast<size_t>(item)];
}

const WeaponEntry* WeaponCatalog::Find(std::string_view id) const {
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
    for (const WeaponSetting& s : entry.settings) {
        const Field* f = FindField(s.field);
        if (!f) continue;
        std::visit(
            [&](auto member) {
                auto& slot = weapon.*member;
                using T = std::remove_reference_t<decltype(slot)>;
                if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>) {
                    if (auto* d = std::get_if<double>(&s.value)) slot = static_cast<T>(*d);
                } else if constexpr (std::is_same_v<T, AudioClipPtr>) {
                    if (auto* name = std::get_if<std::string>(&s.value))
                        slot = AudioClip::Load("sounds/" + *name + ".wav");
                } else {
                    if (auto* v = std::get_if<T>(&s.value)) slot = *v;
                }
            },
            f->member);
    }
}
