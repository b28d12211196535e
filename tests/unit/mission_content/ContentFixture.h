/*
 * Supplies two JSON documents, an environment and a level that fits it, from which the content
 * tests derive their broken variants. Each call builds a new document, so a test can change its
 * copy without touching another's. The two belong together: the level's region and positions refer
 * to the environment's, so moving something in one may call for a change in the other.
 */
#pragma once
// A small environment and a valid level built on it, for tests that break one field at a time.
// The environment: a 100 m x 100 m ground, one wall, a ramp and a water channel.
#include <nlohmann/json.hpp>
#include <string>

inline nlohmann::json TestEnvironment() {
    using nlohmann::json;
    // The entries of extra are laid over the defaults, so a caller can replace a default such as
    // the collider as well as add a field.
    const auto box = [](const char* name, json position, json size, json extra = json::object()) {
        json element = {{"name", name},   {"kind", "box"},      {"position", position},
                        {"size", size},   {"material", "grey"}, {"collider", "static"},
                        {"tag", "scene"}, {"layer", 10},        {"surface", "Stone"}};
        element.update(extra);
        return element;
    };
    // In nlohmann's brace lists, a list made up only of pairs that begin with a string becomes an
    // object and other lists become arrays, so one pair of braces more or less changes the
    // document. The order of the elements counts too: tests address them by index and append
    // theirs from 4 on.
    return {
        {"format", 1},
        {"name", "Test ground"},
        {"bounds", {{"min", {-50, -10, -50}}, {"max", {50, 30, 50}}}},
        {"palette", {{"grey", "#808080"}, {"blue", "#2040A0"}}},
        {"regions",
         {{{"name", "east"}, {"min", {0, -50}}, {"max", {50, 50}}},
          {{"name", "west"}, {"min", {-50, -50}}, {"max", {0, 50}}}}},
        {"anchors", {{{"name", "gap"}, {"position", {10, 1, 20}}, {"size", {2, 2, 0.3}}}}},
        {"elements",
         {box("ground", {0, -1, 0}, {100, 2, 100}),
          box("wall", {10, 1.5, 10}, {8, 3, 0.5}),
          {{"name", "slope"},
           {"kind", "ramp"},
           {"position", {-20, 1, 0}},
           {"size", {4, 2, 8}},
           {"rotation", {0, 90, 0}},
           {"material", "grey"}},
          {{"name", "channel"},
           {"kind", "water"},
           {"position", {-40, 0.5, 0}},
           {"size", {4, 1, 100}},
           {"material", "blue"}}}},
    };
}

// The ground's top is at -1 + 2 / 2 = 0, so positions with y = 0 stand on it. The goals match what
// is placed, two enemies and one demolition, and the demolition wall has the position and size of
// the anchor "gap".
inline nlohmann::json TestLevel() {
    return {
        {"format", 1},
        {"name", "Test"},
        {"nameKey", "level.0.name"},
        {"briefing", "Two kills and one charge."},
        {"briefingKey", "level.0.briefing"},
        {"region", "east"},
        {"tagetkill", 2},
        {"Numc4explosion", 1},
        {"playerPosition", {5, 0, 5}},
        {"Y_RotaionPlayer", 90},
        {"enemies",
         {{{"kind", "rifleman"}, {"faction", 2}, {"position", {20, 0, 20}}},
          {{"kind", "marksman"},
           {"faction", 3},
           {"position", {30, 0, 30}},
           {"patrol", {{"waypoints", {{30, 0, 30}, {30, 0, 40}}}, {"firstWaypoint", 2}}}}}},
        {"partners", {{{"position", {5, 0, 7}}}}},  // beside the player, who faces +X
        {"demolition",
         {{{"position", {10, 0, 22}},
           {"wall", {{{"position", {10, 1, 20}}, {"size", {2, 2, 0.3}}, {"material", "grey"}}}}}}},
        {"props", {{{"type", "explosive_barrel"}, {"position", {15, 0, 15}}}}},
    };
}
