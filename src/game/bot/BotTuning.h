#pragma once
// How the player bot plays, from data/bot.json: how fast it turns, how long it takes to react,
// how well it aims, when it falls back and heals, and how far it sees and hears. Read with the
// content readers: a bad field is logged as "bot.json: /field: reason" and keeps its default.
#include <filesystem>
#include <string_view>

struct BotTuning {
    float turnRate = 220.0f;        // degrees/s: the fastest the view turns, like a thumb
    float reactionTime = 0.35f;     // s from first seeing a soldier to the first shot
    float accuracy = 0.8f;          // 0..1: 1 aims at the middle of the chest every time
    float leadSeconds = 0.12f;      // s: aim this far ahead of a moving soldier
    float retreatHealth = 70.0f;    // hit points: below this, fight from cover
    float healthKitHealth = 90.0f;  // hit points: below this, use a kit if one is left
    float sightRange = 80.0f;       // m: soldiers farther than this are not made out
    float hearingRange = 60.0f;     // m: shots within this are heard, with their direction
    float fieldOfView = 120.0f;     // degrees across: what is on screen
    float engageRange = 35.0f;      // m: closer than this the bot stops to shoot
    float headShotRange = 20.0f;    // m: closer than this it aims at the head

    // The tuning in `text` (a bot.json document); faults are logged under `file`.
    static BotTuning Parse(std::string_view text, std::string_view file = "bot.json");
    static BotTuning Load(const std::filesystem::path& file);
    static std::filesystem::path ShippedFile();  // data/bot.json
};
