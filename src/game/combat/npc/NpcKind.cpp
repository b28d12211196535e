/*
 * Builds the table of soldier kinds that the game looks up by name, from JSON laid over defaults.
 * A fixed list of names is filled with base values, the embedded JSON is read onto those, and each
 * later load starts from a copy of that result, so no load builds on the one before it. A reader
 * wraps one JSON object at a time, and the section functions pass nested readers down, all writing
 * into the same kind and counting faults in one report. The table and its loaded flag are shared
 * static state, filled on first lookup unless a load came earlier.
 */
#include "game/combat/npc/NpcKind.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "game/combat/npc/BuiltInNpcs.h"
#include "game/state/GunLooks.h"

namespace {
using json = nlohmann::json;

// A function-local static is built on first use, so a lookup made during another static's
// initialisation still finds a constructed vector.
std::vector<NpcKind>& Kinds() {
    static std::vector<NpcKind> kinds;
    return kinds;
}
// Set by every load, a failed one too, so a missing file is not tried again at each lookup.
bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

// Every kind there is; the tuning of each comes from the kinds file.
constexpr const char* kKindNames[] = {"rifleman", "heavy_gunner", "marksman",
                                      "officer",  "paratrooper",  "partner"};

// The values of a field a kind's entry leaves out.
NpcKind Base(std::string name) {
    // Only the sounds without a default in the struct are filled in here. All other fields keep
    // their member initialisers, and the partner lines such as stay1 start empty.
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

// Reads one kind's fields from its JSON object through the validating reader; every fault
// names the file, the field's JSON pointer and the reason, and leaves the field at its
// current (built-in) value.
class KindReader {
  public:
    // The report is held by reference and must outlive the reader; nested readers share it, so
    // their faults count towards the same total.
    KindReader(const json& object, std::string path, JsonReport& report)
        : o_(object, std::move(path), report), report_(report) {}

    void Number(const char* key, float& out, float lo, float hi) {
        o_.Float(key, out, Need::Optional, lo, hi);
    }
    void Int(const char* key, int& out, int lo, int hi) {
        o_.Int(key, out, Need::Optional, lo, hi);
    }
    void Bool(const char* key, bool& out) { o_.Bool(key, out, Need::Optional); }
    void Text(const char* key, std::string& out) {
        o_.String(key, out, Need::Optional, kMaxText, 0);
    }
    void OneOf(const char* key, std::string& out, std::initializer_list<std::string_view> allowed) {
        o_.Choice(key, out, Need::Optional, allowed);
    }
    // For choices known only at run time, such as the gun looks.
    void OneOf(const char* key, std::string& out, const std::vector<std::string>& allowed) {
        o_.Choice(key, out, Need::Optional, allowed);
    }
    // All or nothing: entries collect in a local list that replaces `out` only once the last one
    // has passed. With three entries and a bad second one, the reader stops there and `out` keeps
    // its former list whole.
    void Texts(const char* key, std::vector<std::string>& out) {
        const json* v = o_.Array(key, Need::Optional, 0, 64);
        if (!v) return;
        std::vector<std::string> read(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            if (!JsonObject::ReadString((*v)[i], JsonObject::Index(o_.PathOf(key), i), report_,
                                        read[i], kMaxText))
                return;
        }
        out = std::move(read);
    }
    void Colour(const char* key, glm::vec3& out) {
        const json* v = o_.Value(key, Need::Optional);
        if (!v) return;
        // Exactly three entries are accepted; [0.3, 0.4] is a fault and the colour stays as it
        // was.
        if (!v->is_array() || v->size() != 3)
            return report_.Fault(o_.PathOf(key), "expected [r, g, b]");
        // Channels gather in a local first, so [0.2, 0.3, 1.5] fails on its third entry without
        // leaving a half-changed colour behind.
        glm::vec3 c;
        for (size_t i = 0; i < 3; ++i) {
            if (!JsonObject::ReadFloat((*v)[i], JsonObject::Index(o_.PathOf(key), i), report_,
                                       c[static_cast<int>(i)], 0.0f, 1.0f))
                return;
        }
        out = c;
    }
    // A nested object, read by `read`.
    template <class F>
    void Object(const char* key, F read) {
        // An absent section returns before `read` runs, so all of its fields keep their values.
        // The inner reader's path extends this one's, which gives faults pointers such as
        // /kinds/marksman/ai/runSpeed.
        const json* v = o_.Object(key, Need::Optional);
        if (!v) return;
        KindReader inner(*v, o_.PathOf(key), report_);
        read(inner);
    }
    // Keys the reader never asked for are typos or stale fields: say so.
    void Leftovers() { o_.Finish(); }

  private:
    static constexpr size_t kMaxText = 256;

    JsonObject o_;
    JsonReport& report_;
};

// How the soldier moves, sees and listens.
void ReadAi(KindReader& a, NpcKind& k) {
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
    // Has to come after the last field of the section, because a key not yet asked for would be
    // reported as unknown.
    a.Leftovers();
}

// How it fires: damage, spread, rate, bursts and the push of a hit.
void ReadAttack(KindReader& a, NpcKind& k) {
    a.Number("damage", k.damage, 0.0f, 1000.0f);
    a.Number("inaccuracy", k.inaccuracy, 0.0f, 10.0f);
    a.Number("fireRate", k.fireRate, 0.01f, 10.0f);
    a.Int("burstShots", k.burstShots, 0, 100);
    a.Int("randomShots", k.randomShots, 0, 100);
    a.Number("force", k.force, 0.0f, 10000.0f);
    a.Text("fireSound", k.fireSound);
    a.Text("gunItem", k.gunItem);
    a.Leftovers();
}

// The player's damage multipliers per body part.
void ReadBody(KindReader& b, NpcKind& k) {
    b.Number("head", k.headMultiplier, 0.0f, 100.0f);
    b.Number("chest", k.chestMultiplier, 0.0f, 100.0f);
    b.Number("limbs", k.limbMultiplier, 0.0f, 100.0f);
    b.Leftovers();
}

// What is left after death, and for how long.
void ReadDeath(KindReader& d, NpcKind& k) {
    // The file holds a word and the kind a bool, so the current bool is turned into its word
    // first. If "as" is absent or rejected, `how` is unchanged and the comparison below gives the
    // same bool back.
    std::string how = k.ragdoll ? "ragdoll" : "corpse";
    d.OneOf("as", how, {"ragdoll", "corpse"});
    k.ragdoll = how == "ragdoll";
    d.Bool("removeBody", k.removeBody);
    d.Number("bodyStayTime", k.bodyStayTime, 0.0f, 3600.0f);
    // The range starts at -1 rather than 0 because -1 is the field's default and must stay
    // writable in the file.
    d.Number("gunStayTime", k.gunStayTime, -1.0f, 3600.0f);
    d.Number("sloMoDeathChance", k.sloMoDeathChance, 0.0f, 1.0f);
    d.Leftovers();
}

// Colours, size and kit, and the gun it carries (a look from guns.json).
void ReadLook(KindReader& l, NpcKind& k) {
    l.Colour("uniform", k.look.uniform);
    l.Colour("skin", k.look.skin);
    l.Colour("gear", k.look.gear);
    l.Number("scale", k.look.scale, 0.7f, 1.4f);
    l.OneOf("headgear", k.look.headgear, {"helmet", "cap", "beret", "hood", "none"});
    // The names are fetched at each read, so a look is accepted only if GunLooks lists it at that
    // moment.
    l.OneOf("gun", k.look.gun, GunLooks::Names());
    l.Leftovers();
}

// Sound names for its barks, steps and death.
void ReadSounds(KindReader& s, NpcKind& k) {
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
}

// Each field is judged alone: a fault in one does not stop the others from being read. The
// sections check their own leftover keys, and the call here covers the keys of the kind's object
// itself.
void ReadKind(KindReader& r, NpcKind& k) {
    r.OneOf("tag", k.tag, {"Enemy", "NPC"});
    r.Int("faction", k.faction, 1, 3);
    r.Number("hitPoints", k.hitPoints, 1.0f, 100000.0f);
    r.Object("ai", [&](KindReader& a) { ReadAi(a, k); });
    r.Object("attack", [&](KindReader& a) { ReadAttack(a, k); });
    r.Object("body", [&](KindReader& b) { ReadBody(b, k); });
    r.Object("death", [&](KindReader& d) { ReadDeath(d, k); });
    r.Object("look", [&](KindReader& l) { ReadLook(l, k); });
    r.Object("sounds", [&](KindReader& s) { ReadSounds(s, k); });
    r.Leftovers();
    // Both speeds have passed their own ranges, yet the pair can still clash, as when a file sets
    // only runSpeed. With walkSpeed 1.4 and runSpeed 1.0, walking drops to 1.0. This goes straight
    // to the log and not into the report, so it does not make the load count as faulty.
    if (k.walkSpeed > k.runSpeed) {
        Log::Error("kind '{}': walkSpeed {} is above runSpeed {}; walking at the running speed",
                   k.name, k.walkSpeed, k.runSpeed);
        k.walkSpeed = k.runSpeed;
    }
}

// Reads a kinds file onto `kinds`; whether it had no fault.
bool ReadKinds(std::string_view text, std::string_view source, std::vector<NpcKind>& kinds) {
    JsonReport report{std::string(source)};
    const std::optional<json> doc = JsonText::Parse(text, report);
    // Text that does not parse leaves `kinds` untouched.
    if (!doc) return false;
    JsonObject root(*doc, "", report);
    int format = 0;
    // Read only for its check: a missing or different format counts as a fault, but the kinds
    // below are still read.
    root.Int("format", format, Need::Required, 1, 1);
    const json* list = root.Object("kinds", Need::Required);
    root.Finish();
    if (list != nullptr) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            const std::string path = "/kinds/" + JsonReport::PointerSegment(it.key());
            // Entries tune existing kinds and never add one, so the vector keeps the size and
            // order of kKindNames. An unknown name is a fault, and reading goes on with the next
            // entry.
            auto kind = std::find_if(kinds.begin(), kinds.end(),
                                     [&](const NpcKind& k) { return k.name == it.key(); });
            if (kind == kinds.end()) {
                report.Fault(path,
                             "not a soldier kind (rifleman, heavy_gunner, marksman, officer, "
                             "paratrooper, partner)");
                continue;
            }
            KindReader reader(*it, path, report);
            ReadKind(reader, *kind);
        }
    }
    return report.faultCount() == 0;
}
}  // namespace

std::vector<NpcKind> NpcKinds::BuiltIn() {
    // The shipped file, read once onto the bare kinds; a kind it leaves out keeps Base's values.
    static const std::vector<NpcKind> builtIn = [] {
        std::vector<NpcKind> kinds;
        for (const char* name : kKindNames) kinds.push_back(Base(name));
        // Calls ReadKinds directly, because LoadText begins by asking for BuiltIn and would
        // re-enter this static while it is still being initialised.
        ReadKinds(kBuiltInNpcs, "built-in npcs.json", kinds);
        return kinds;
    }();
    return builtIn;
}

bool NpcKinds::LoadText(std::string_view text, std::string_view source) {
    // A fresh copy rather than the current table, so a value set by an earlier load and absent
    // from this text returns to its built-in tuning.
    std::vector<NpcKind> kinds = BuiltIn();
    // Keeps a later All from reading the content folder's file over what was loaded here.
    Loaded() = true;
    const bool clean = ReadKinds(text, source, kinds);
    Kinds() = std::move(kinds);  // a fault leaves that field (or kind) at its built-in tuning
    return clean;
}

bool NpcKinds::LoadFile(const std::string& path) {
    JsonReport report(path);
    const std::optional<std::string> text = JsonText::ReadBytes(path, report);
    if (!text) {
        // An unreadable file also discards the kinds of any earlier load.
        Kinds() = BuiltIn();  // every soldier keeps its built-in tuning
        Loaded() = true;
        return false;
    }
    return LoadText(*text, path);
}

const std::vector<NpcKind>& NpcKinds::All() {
    // The result can be ignored, since LoadFile leaves a full table whether it succeeds or not.
    if (!Loaded()) LoadFile((ContentFolder::Path() / "npcs.json").string());
    return Kinds();
}

// The match is exact, case included, and an unknown name gives null. The pointer leads into the
// shared table, so it holds only until the next LoadText or LoadFile replaces that table; look the
// kind up again after a load.
const NpcKind* NpcKinds::Find(std::string_view name) {
    for (const NpcKind& k : All())
        if (k.name == name) return &k;
    return nullptr;
}
