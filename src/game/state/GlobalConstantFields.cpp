/*
 * Gives access by name and as text to the fields of GlobalConstant. A constant table pairs each
 * name with a pointer to the live static, and the pointer's type, held in a variant, decides how
 * text is written and parsed. The static functions look the name up with Find and hand over to the
 * entry's own Get or Set, which work on the field itself, so a change is visible to the game at
 * once.
 */
#include "game/state/GlobalConstantFields.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "game/state/GlobalConstant.h"

namespace {
using G = GlobalConstant;

// The entries hold addresses, not copies, and the type follows from the pointer given. A field
// missing from this table cannot be reached by name, so a new one needs a line here.
const std::array kFields = {
    GlobalConstantField{"selectedlevel", &G::selectedlevel},
    GlobalConstantField{"currentLevel", &G::currentLevel},
    GlobalConstantField{"targetKill", &G::targetKill},
    GlobalConstantField{"targetc4exploded", &G::targetc4exploded},
    GlobalConstantField{"totalKill", &G::totalKill},
    GlobalConstantField{"totalc4exploded", &G::totalc4exploded},
    GlobalConstantField{"TargetHelicpterDestroy", &G::TargetHelicpterDestroy},
    GlobalConstantField{"rewardCount", &G::rewardCount},
    GlobalConstantField{"isGameOver", &G::isGameOver},
    GlobalConstantField{"isSuccess", &G::isSuccess},
    GlobalConstantField{"isPause", &G::isPause},
    GlobalConstantField{"isNearToDie", &G::isNearToDie},
    GlobalConstantField{"numOfGarnad", &G::numOfGarnad},
    GlobalConstantField{"numOfGarnadUsed", &G::numOfGarnadUsed},
    GlobalConstantField{"isGarnadeFinished", &G::isGarnadeFinished},
    GlobalConstantField{"isHited", &G::isHited},
    GlobalConstantField{"isAutoFire", &G::isAutoFire},
    GlobalConstantField{"senstivity", &G::senstivity},
    GlobalConstantField{"deathCountPartner", &G::deathCountPartner},
    GlobalConstantField{"isPartnerDie", &G::isPartnerDie},
    GlobalConstantField{"isPartnerAIActive", &G::isPartnerAIActive},
    GlobalConstantField{"c4pointId", &G::c4pointId},
    GlobalConstantField{"isInC4State", &G::isInC4State},
    GlobalConstantField{"isC4buttonPress", &G::isC4buttonPress},
    GlobalConstantField{"C4DestroyTime", &G::C4DestroyTime},
    GlobalConstantField{"C4Exlosion", &G::C4Exlosion},
    GlobalConstantField{"watchVideo", &G::watchVideo},
    GlobalConstantField{"isGunStor", &G::isGunStor},
    GlobalConstantField{"coinsBoxTrigger", &G::coinsBoxTrigger},
    GlobalConstantField{"isbuyItem", &G::isbuyItem},
    GlobalConstantField{"ammoCount", &G::ammoCount},
};

constexpr std::string_view kPrefix = "GlobalConstant.";
}  // namespace

std::string GlobalConstantField::Get() const {
    // get_if yields a pointer to the stored pointer, or null for another type, hence the double
    // dereference.
    if (bool* const* b = std::get_if<bool*>(&value)) return **b ? "true" : "false";
    if (int* const* i = std::get_if<int*>(&value)) return std::to_string(**i);
    // Shortest text that reads back to the same float.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, *std::get<float*>(value));
    // to_chars writes no terminating zero, so the string's end comes from result.ptr.
    return std::string(text, result.ptr);
}

// Const because it writes through the stored pointer and leaves the entry alone. Text that does
// not parse as the field's type changes nothing: "abc" for totalKill logs the expected type and
// the value kept, then returns false.
bool GlobalConstantField::Set(std::string_view text) const {
    const char* type = "bool";
    if (bool* const* b = std::get_if<bool*>(&value)) {
        if (const auto parsed = Console::ParseBool(text)) {
            **b = *parsed;
            return true;
        }
    } else if (int* const* i = std::get_if<int*>(&value)) {
        type = "int";
        if (const auto parsed = Console::ParseInt(text)) {
            **i = *parsed;
            return true;
        }
    } else {
        type = "finite float";
        if (const auto parsed = Console::ParseFloat(text)) {
            *std::get<float*>(value) = *parsed;
            return true;
        }
    }
    Log::Error("GlobalConstant.{}: \"{}\" is not a {}; left at {}", name, text, type, Get());
    return false;
}

std::span<const GlobalConstantField> GlobalConstantFields::All() {
    return kFields;
}

const GlobalConstantField* GlobalConstantFields::Find(std::string_view name) {
    // The prefix is optional: "GlobalConstant.totalKill" and "totalKill" find the same entry. The
    // rest must match exactly, case included.
    if (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
    for (const GlobalConstantField& field : kFields) {
        // Points into the static table, so it stays valid for the life of the process.
        if (field.name == name) return &field;
    }
    return nullptr;
}

std::optional<std::string> GlobalConstantFields::Get(std::string_view name) {
    const GlobalConstantField* field = Find(name);
    // An unknown name gives no value and no log line here, unlike Set.
    if (field == nullptr) return std::nullopt;
    return field->Get();
}

bool GlobalConstantFields::Set(std::string_view name, std::string_view text) {
    const GlobalConstantField* field = Find(name);
    if (field == nullptr) {
        Log::Error("GlobalConstant has no field \"{}\"", name);
        return false;
    }
    return field->Set(text);
}
