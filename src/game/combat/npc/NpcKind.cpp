#include "game/combat/npc/NpcKind.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"

namespace {
using json = nlohmann::json;

std::vector<NpcKind>& Kinds() {
    static std::vector<NpcKind> kinds;
    return kinds;
}
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

NpcKind Base(std::string name) {
    NpcKind k;
    k.name = std::move(name);
    k.sounds.alert = {"sounds/voice_alert_1.wav", "sounds/voice_alert_2.wav"};
    k.sounds.taunt = {"sounds/voice_taunt_1.wav", "sounds/voice_taunt_2.wav",
                      "sounds/voice_taunt_3.wav"};
    k.sounds.footsteps = {"sounds/footstep_Dirt.wav", "sounds/footstep_Stone.wav"};
    k.sounds.die = "sounds/npc_death.wav";
    k.sounds.headShot = "sounds/headshot.wav";
    return k;
}

// Reads one kind's fields from its JSON object; every fault names the file, the field and the
// reason, and leaves the field at its current value.
class KindReader {
  public:
    KindReader(const json& object, std::string source, std::string path)
        : o_(object), source_(std::move(source)), path_(std::move(path)) {}
    bool ok() const { return ok_; }

    void Number(const char* key, float& out, float lo, float hi) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_number()) return Fault(key, "must be a number");
        const double d = v->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            return Fault(key, fmt::format("must lie between {} and {}", lo, hi));
        out = static_cast<float>(d);
    }
    void Int(const char* key, int& out, int lo, int hi) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_number_integer()) return Fault(key, "must be a whole number");
        const long long i = v->get<long long>();
        if (i < lo || i > hi) return Fault(key, fmt::format("must lie between {} and {}", lo, hi));
        out = static_cast<int>(i);
    }
    void Bool(const char* key, bool& out) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_boolean()) return Fault(key, "must be true or false");
        out = v->get<bool>();
    }
    void Text(const char* key, std::string& out) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_string()) return Fault(key, "must be a string");
        out = v->get<std::string>();
    }
    void OneOf(const char* key, std::string& out, std::initializer_list<const char*> allowed) {
        std::string value = out;
        Text(key, value);
        for (const char* a : allowed)
            if (value == a) {
                out = value;
                return;
            }
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
        Fault(key, fmt::format("'{}' is not one of {}", value, list));
    }
    void Texts(const char* key, std::vector<std::string>& out) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_array()) return Fault(key, "must be a list of strings");
        std::vector<std::string> read;
        for (const json& e : *v) {
            if (!e.is_string()) return Fault(key, "must be a list of strings");
            read.push_back(e.get<std::string>());
        }
        out = std::move(read);
    }
    void Colour(const char* key, glm::vec3& out) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_array() || v->size() != 3) return Fault(key, "must be [r, g, b]");
        glm::vec3 c;
        for (int i = 0; i < 3; ++i) {
            const json& e = (*v)[static_cast<size_t>(i)];
            if (!e.is_number() || e.get<double>() < 0.0 || e.get<double>() > 1.0)
                return Fault(key, "each of [r, g, b] must lie between 0 and 1");
            c[i] = e.get<float>();
        }
        out = c;
    }
    // A nested object, read by `read` with the field path extended.
    template <class F>
    void Object(const char* key, F read) {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_object()) return Fault(key, "must be an object");
        KindReader inner(*v, source_, path_ + "." + key);
        read(inner);
        ok_ = ok_ && inner.ok_;
    }
    // Keys the reader never asked for are typos or stale fields: say so.
    void Leftovers() {
        for (auto it = o_.begin(); it != o_.end(); ++it)
            if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
                Fault(it.key().c_str(), "is not a known field");
    }

  private:
    const json* Get(const char* key) {
        seen_.emplace_back(key);
        auto it = o_.find(key);
        return it == o_.end() ? nullptr : &*it;
    }
    void Fault(const char* key, const std::string& reason) {
        Log::Error("{}: {}.{} {}; the built-in value stays", source_, path_, key, reason);
        ok_ = false;
    }

    const json& o_;
    std::string source_;
    std::string path_;
    std::vector<std::string> seen_;
    bool ok_ = true;
};

void ReadKind(KindReader& r, NpcKind& k) {
    r.OneOf("tag", k.tag, {"Enemy", "NPC"});
    r.Int("faction", k.faction, 1, 3);
    r.Number("hitPoints", k.hitPoints, 1.0f, 100000.0f);
    r.Object("ai", [&](KindReader& a) {
        a.Number("runSpeed", k.runSpeed, 0.1f, 20.0f);
        a.Number("walkSpeed", k.walkSpeed, 0.1f, 10.0f);
        a.Number("shootRange", k.shootRange, 0.5f, 500.0f);
        a.Number("attackRange", k.attackRange, 1.0f, 1000.0f);
        a.Number("listenRange", k.listenRange, 0.0f, 1000.0f);
        a.Number("shootAngle", k.shootAngle, 0.1f, 180.0f);
        a.Number("delayShootTime", k.delayShootTime, 0.0f, 10.0f);
        a.Number("shotDuration", k.shotDuration, 0.0f, 10.0f);
        a.Number("eyeHeight", k.eyeHeight, 0.1f, 3.0f);
        a.Number("sneakRangeMod", k.sneakRangeMod, 0.0f, 1.0f);
        a.Number("tauntChance", k.tauntChance, 0.0f, 1.0f);
        a.Number("tauntDelay", k.tauntDelay, 0.0f, 120.0f);
        a.Number("walkStepTime", k.walkStepTime, 0.05f, 5.0f);
        a.Number("runStepTime", k.runStepTime, 0.05f, 5.0f);
        a.Number("pickNextDestDist", k.pickNextDestDist, 0.2f, 20.0f);
        a.Bool("followPlayer", k.followPlayer);
        a.Bool("followOnUse", k.followOnUse);
        a.Bool("ignoreFriendlyFire", k.ignoreFriendlyFire);
        a.Leftovers();
    });
    r.Object("attack", [&](KindReader& a) {
        a.Number("damage", k.damage, 0.0f, 1000.0f);
        a.Number("inaccuracy", k.inaccuracy, 0.0f, 10.0f);
        a.Number("fireRate", k.fireRate, 0.01f, 10.0f);
        a.Int("burstShots", k.burstShots, 0, 100);
        a.Int("randomShots", k.randomShots, 0, 100);
        a.Number("force", k.force, 0.0f, 10000.0f);
        a.Text("fireSound", k.fireSound);
        a.Text("gunItem", k.gunItem);
        a.Leftovers();
    });
    r.Object("body", [&](KindReader& b) {
        b.Number("head", k.headMultiplier, 0.0f, 100.0f);
        b.Number("chest", k.chestMultiplier, 0.0f, 100.0f);
        b.Number("limbs", k.limbMultiplier, 0.0f, 100.0f);
        b.Leftovers();
    });
    r.Object("death", [&](KindReader& d) {
        std::string how = k.ragdoll ? "ragdoll" : "corpse";
        d.OneOf("as", how, {"ragdoll", "corpse"});
        k.ragdoll = how == "ragdoll";
        d.Bool("removeBody", k.removeBody);
        d.Number("bodyStayTime", k.bodyStayTime, 0.0f, 3600.0f);
        d.Number("gunStayTime", k.gunStayTime, -1.0f, 3600.0f);
        d.Number("sloMoDeathChance", k.sloMoDeathChance, 0.0f, 1.0f);
        d.Leftovers();
    });
    r.Object("look", [&](KindReader& l) {
        l.Colour("uniform", k.look.uniform);
        l.Colour("skin", k.look.skin);
        l.Colour("gear", k.look.gear);
        l.Number("scale", k.look.scale, 0.7f, 1.4f);
        l.OneOf("headgear", k.look.headgear, {"helmet", "cap", "beret", "hood", "none"});
        l.OneOf("gun", k.look.gun, {"rifle", "machinegun", "sniper", "smg", "pistol"});
        l.Leftovers();
    });
    r.Object("sounds", [&](KindReader& s) {
        s.Texts("alert", k.sounds.alert);
        s.Texts("taunt", k.sounds.taunt);
        s.Texts("footsteps", k.sounds.footsteps);
        s.Text("die", k.sounds.die);
        s.Text("headShot", k.sounds.headShot);
        s.Text("stay1", k.sounds.stay1);
        s.Text("stay2", k.sounds.stay2);
        s.Text("follow1", k.sounds.follow1);
        s.Text("follow2", k.sounds.follow2);
        s.Text("moveTo1", k.sounds.moveTo1);
        s.Text("moveTo2", k.sounds.moveTo2);
        s.Text("joke1", k.sounds.joke1);
        s.Text("joke2", k.sounds.joke2);
        s.Leftovers();
    });
    r.Leftovers();
    if (k.walkSpeed > k.runSpeed) {
        Log::Error("kind '{}': walkSpeed {} is above runSpeed {}; walking at the running speed",
                   k.name, k.walkSpeed, k.runSpeed);
        k.walkSpeed = k.runSpeed;
    }
}
}  // namespace

std::vector<NpcKind> NpcKinds::BuiltIn() {
    std::vector<NpcKind> out;

    NpcKind rifleman = Base("rifleman");
    rifleman.burstShots = 3;
    rifleman.randomShots = 3;
    out.push_back(rifleman);

    NpcKind heavy = Base("heavy_gunner");
    heavy.hitPoints = 200.0f;
    heavy.runSpeed = 3.5f;
    heavy.walkSpeed = 1.2f;
    heavy.shootRange = 18.0f;
    heavy.damage = 4.0f;
    heavy.inaccuracy = 0.9f;
    heavy.fireRate = 0.08f;
    heavy.burstShots = 6;
    heavy.randomShots = 5;
    heavy.fireSound = "sounds/gun_machinegun.wav";
    heavy.chestMultiplier = 0.8f;
    heavy.look.uniform = {0.22f, 0.24f, 0.20f};
    heavy.look.gear = {0.10f, 0.10f, 0.10f};
    heavy.look.scale = 1.15f;
    heavy.look.gun = "machinegun";
    out.push_back(heavy);

    NpcKind marksman = Base("marksman");
    marksman.hitPoints = 80.0f;
    marksman.shootRange = 40.0f;
    marksman.attackRange = 55.0f;
    marksman.listenRange = 35.0f;
    marksman.shootAngle = 1.5f;
    marksman.delayShootTime = 0.9f;
    marksman.shotDuration = 1.5f;
    marksman.damage = 18.0f;
    marksman.inaccuracy = 0.08f;
    marksman.fireRate = 1.2f;
    marksman.fireSound = "sounds/gun_sniper.wav";
    marksman.look.uniform = {0.30f, 0.34f, 0.18f};
    marksman.look.headgear = "hood";
    marksman.look.gun = "sniper";
    out.push_back(marksman);

    NpcKind officer = Base("officer");
    officer.hitPoints = 120.0f;
    officer.shootRange = 12.0f;
    officer.damage = 7.0f;
    officer.burstShots = 1;
    officer.randomShots = 2;
    officer.fireRate = 0.25f;
    officer.fireSound = "sounds/gun_pistol.wav";
    officer.ragdoll = false;
    officer.sloMoDeathChance = 0.25f;
    officer.look.uniform = {0.35f, 0.35f, 0.38f};
    officer.look.gear = {0.12f, 0.10f, 0.08f};
    officer.look.headgear = "cap";
    officer.look.gun = "pistol";
    out.push_back(officer);

    NpcKind para = Base("paratrooper");
    para.runSpeed = 5.0f;
    para.damage = 4.0f;
    para.fireRate = 0.07f;
    para.burstShots = 4;
    para.randomShots = 3;
    para.fireSound = "sounds/gun_smg.wav";
    para.look.uniform = {0.45f, 0.40f, 0.28f};
    para.look.headgear = "beret";
    para.look.gun = "smg";
    out.push_back(para);

    NpcKind partner = Base("partner");
    partner.tag = "NPC";
    partner.faction = 1;
    partner.hitPoints = 150.0f;
    partner.followPlayer = true;
    partner.followOnUse = true;
    partner.burstShots = 3;
    partner.randomShots = 2;
    partner.tauntChance = 0.3f;
    partner.look.uniform = {0.22f, 0.28f, 0.36f};
    partner.look.gear = {0.14f, 0.16f, 0.20f};
    partner.sounds.taunt = {};
    partner.sounds.stay1 = "sounds/voice_stay_1.wav";
    partner.sounds.stay2 = "sounds/voice_stay_2.wav";
    partner.sounds.follow1 = "sounds/voice_follow_1.wav";
    partner.sounds.follow2 = "sounds/voice_follow_2.wav";
    partner.sounds.moveTo1 = "sounds/voice_moveto_1.wav";
    partner.sounds.moveTo2 = "sounds/voice_moveto_2.wav";
    partner.sounds.joke1 = "sounds/voice_joke.wav";
    out.push_back(partner);
    return out;
}

bool NpcKinds::LoadText(std::string_view text, std::string_view source) {
    std::vector<NpcKind> kinds = BuiltIn();
    Loaded() = true;
    const std::string src(source);
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("{}: not a JSON object; every soldier keeps its built-in tuning", src);
        Kinds() = std::move(kinds);
        return false;
    }
    bool ok = true;
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || format->get<int>() != 1) {
        Log::Error("{}: format must be 1", src);
        ok = false;
    }
    auto list = doc.find("kinds");
    if (list == doc.end() || !list->is_object()) {
        Log::Error("{}: kinds must be an object of soldier kinds; built-in tuning used", src);
        Kinds() = std::move(kinds);
        return false;
    }
    for (auto it = list->begin(); it != list->end(); ++it) {
        auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [&](const NpcKind& k) { return k.name == it.key(); });
        if (kind == kinds.end()) {
            Log::Error(
                "{}: kinds.{} is not a soldier kind (rifleman, heavy_gunner, marksman, "
                "officer, paratrooper, partner)",
                src, it.key());
            ok = false;
            continue;
        }
        if (!it->is_object()) {
            Log::Error("{}: kinds.{} must be an object", src, it.key());
            ok = false;
            continue;
        }
        KindReader reader(*it, src, "kinds." + it.key());
        ReadKind(reader, *kind);
        ok = ok && reader.ok();
    }
    Kinds() = std::move(kinds);
    return ok;
}

bool NpcKinds::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot be read; every soldier keeps its built-in tuning", path);
        Kinds() = BuiltIn();
        Loaded() = true;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

const std::vector<NpcKind>& NpcKinds::All() {
    if (!Loaded()) LoadFile((ContentFolder::Path() / "npcs.json").string());
    return Kinds();
}

const NpcKind* NpcKinds::Find(std::string_view name) {
    for (const NpcKind& k : All())
        if (k.name == name) return &k;
    return nullptr;
}
