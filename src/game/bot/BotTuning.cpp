/*
 * Builds a BotTuning by starting from the struct's defaults and overwriting them with fields read
 * from JSON. Parse takes text and Load takes a file, but both go through Read, so the same ranges
 * hold for either.
 */
#include "game/bot/BotTuning.h"

#include "engine/core/JsonObject.h"
#include "engine/core/JsonReport.h"
#include "engine/core/JsonText.h"
#include "game/mission/content/LevelCatalog.h"

namespace {
void Read(const nlohmann::json& doc, JsonReport& report, BotTuning& t) {
    JsonObject r(doc, "", report);
    // A document that cannot be read as an object leaves every default in place.
    if (!r.valid()) return;
    int format = 1;
    // The lower and upper bounds are both 1, so no other format number is accepted; the value
    // itself is not kept.
    r.Int("format", format, Need::Required, 1, 1);
    r.Float("turnRate", t.turnRate, Need::Optional, 10.0f, 1000.0f);
    r.Float("reactionTime", t.reactionTime, Need::Optional, 0.0f, 5.0f);
    r.Float("accuracy", t.accuracy, Need::Optional, 0.0f, 1.0f);
    r.Float("leadSeconds", t.leadSeconds, Need::Optional, 0.0f, 1.0f);
    r.Float("retreatHealth", t.retreatHealth, Need::Optional, 0.0f, 1000.0f);
    r.Float("healthKitHealth", t.healthKitHealth, Need::Optional, 0.0f, 1000.0f);
    r.Float("sightRange", t.sightRange, Need::Optional, 5.0f, 500.0f);
    r.Float("hearingRange", t.hearingRange, Need::Optional, 0.0f, 500.0f);
    r.Float("fieldOfView", t.fieldOfView, Need::Optional, 10.0f, 360.0f);
    r.Float("engageRange", t.engageRange, Need::Optional, 1.0f, 500.0f);
    r.Float("headShotRange", t.headShotRange, Need::Optional, 0.0f, 500.0f);
    r.Finish();
}
}  // namespace

BotTuning BotTuning::Parse(std::string_view text, std::string_view file) {
    BotTuning t;
    JsonReport report{std::string(file)};
    // Without a parsed document Read is skipped and the caller gets the defaults.
    if (const auto doc = JsonText::Parse(text, report)) Read(*doc, report, t);
    return t;
}

BotTuning BotTuning::Load(const std::filesystem::path& file) {
    BotTuning t;
    // Only the last part of the path names the report: data/bot.json appears as bot.json.
    JsonReport report{file.filename().string()};
    if (const auto doc = JsonText::ReadFile(file, report)) Read(*doc, report, t);
    return t;
}

std::filesystem::path BotTuning::ShippedFile() {
    return LevelCatalog::DataFolder() / "bot.json";
}
