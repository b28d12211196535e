#pragma once
// Runs the real mission scene headless, in this process, with the game's engine modules, console
// and scenes, on a small content folder written by the test (a yard with three levels) or on the
// shipped data. Saved progress and the navmesh cache go to a fresh folder per test.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/PrefsStore.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"

// Level 0: no goals. Level 1: seven riflemen, seven kills. Level 2: one rifleman and one
// demolition point with a two-block wall.
inline constexpr const char* kYardEnvironment = R"({
 "format": 1, "name": "Test Yard",
 "bounds": {"min": [-50, -10, -50], "max": [50, 30, 50]},
 "palette": {"grass": "#6B8E3D", "brick": "#A4553B", "sun": "#FFF2D6"},
 "regions": [{"name": "yard", "text": "A flat yard with a shed.", "min": [-45, -45], "max": [45, 45]}],
 "elements": [
  {"name": "ground", "kind": "box", "position": [0, -1, 0], "size": [100, 2, 100],
   "material": "grass", "tag": "scene", "layer": 10, "surface": "Dirt"},
  {"name": "shed", "kind": "box", "position": [20, 1.5, 20], "size": [6, 3, 6],
   "material": "brick", "tag": "scene", "layer": 10},
  {"name": "sun", "kind": "light", "position": [0, 20, 0], "rotation": [50, 30, 0],
   "light": {"type": "sun", "color": "sun"}}
 ]})";

inline std::string YardLevel(int index, int kills, int charges, const std::string& extra) {
    return "{\"format\": 1, \"name\": \"Yard " + std::to_string(index) +
           "\", \"nameKey\": \"level." + std::to_string(index) +
           ".name\", \"briefing\": \"Test.\", \"briefingKey\": \"level." + std::to_string(index) +
           ".briefing\", \"region\": \"yard\", \"tagetkill\": " + std::to_string(kills) +
           ", \"Numc4explosion\": " + std::to_string(charges) + ", \"playerPosition\": [0, 0, " +
           std::to_string(-10 - index) + "], \"Y_RotaionPlayer\": 90" + extra + "}";
}

inline std::string Riflemen(int count) {
    std::string list = ", \"enemies\": [";
    for (int i = 0; i < count; ++i) {
        if (i) list += ", ";
        list += "{\"kind\": \"rifleman\", \"faction\": 2, \"position\": [" +
                std::to_string(-30 + 4 * i) + ", 0, 30], \"heading\": 180}";
    }
    return list + "]";
}

class MissionFixture : public GameFixture {
  protected:
    MissionFixture() : GameFixture("bl-mission-") {}

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(HeadlessGame::Start(folder_));
    }

    // The yard: three small levels on flat ground.
    void UseYard() {
        const std::filesystem::path content = folder_ / "content";
        std::ofstream(content / "environment.json") << kYardEnvironment;
        std::ofstream(content / "levels" / "level_00.json") << YardLevel(0, 0, 0, "");
        std::ofstream(content / "levels" / "level_01.json") << YardLevel(1, 7, 0, Riflemen(7));
        std::ofstream(content / "levels" / "level_02.json")
            << YardLevel(2, 1, 1,
                         Riflemen(1) +
                             R"(, "demolition": [{"position": [10, 0, -10], "wall": [
                               {"position": [10, 1, -13], "size": [2, 2, 0.5]},
                               {"position": [12, 1, -13], "size": [2, 2, 0.5]}]}])");
        UseContent();
        ASSERT_EQ(MissionContent::Catalog().count(), 3) << "the yard's levels must all load";
    }

    // Starts `level` and runs its first frame.
    void Play(int level) { StartLevel(level, 1); }

    int SavedCoins() { return PrefsStore::Get().GetInt("coins", 0); }
    int Unlocked() { return PrefsStore::Get().GetInt("UnlockLevel", 1); }
};
