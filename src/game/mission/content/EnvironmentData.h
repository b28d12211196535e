#pragma once
// The shared mission environment as read from data/environment.json: one place (about
// 300 m x 300 m) that every level is set in, made of primitive elements with one colour
// palette, split into named regions that the levels refer to. Plain data; the mission scene's
// builder turns it into objects, and EnvironmentGeometry answers placement questions about it.
// Units: metres, degrees (Euler, applied Z, X, Y like Quat::Euler).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/JsonReport.h"

enum class ElementKind { Box, Cylinder, Ramp, Water, Ladder, Light, Barrel, Vehicle, Prop };
enum class ColliderKind { Static, Trigger, None };
enum class LightKind { Sun, Point, Spot };

struct LightSettings {
    LightKind type = LightKind::Point;
    std::string color;    // palette name
    float intensity = 1;  // multiplier of the colour, 0..8
    float range = 10;     // metres, point and spot
    float angle = 45;     // degrees, full cone of a spot
};

struct EnvironmentElement {
    std::string name;  // unique, e.g. "compound.hq.wall_n"
    ElementKind kind = ElementKind::Box;
    glm::vec3 position{0};  // centre of the element's volume, metres
    glm::vec3 rotation{0};  // Euler degrees
    glm::vec3 size{1};      // full extents, metres (a cylinder: diameter, height)
    std::string material;   // palette name
    ColliderKind collider = ColliderKind::Static;
    std::string tag = "Untagged";   // object tag ("scene", "Water", "Ladder", "Metal" ...)
    int layer = 0;                  // physics layer 0..31
    std::string surface = "Stone";  // footsteps and impacts: Wood Metal Stone Dirt Water Glass
    std::string region;             // region name, or empty
    std::string model;              // low-poly part of a barrel, vehicle or prop
    LightSettings light;            // lights only
};

struct EnvironmentRegion {
    std::string name;
    std::string text;          // a designer's description
    glm::vec2 min{0}, max{0};  // horizontal rectangle: x and z, metres
    bool Contains(const glm::vec3& point) const {
        return point.x >= min.x && point.x <= max.x && point.z >= min.y && point.z <= max.y;
    }
};

// A named spot for level designers and the builder: a doorway that a demolition wall fills,
// a drop zone, a breach. Nothing is built from it.
struct EnvironmentAnchor {
    std::string name;
    std::string text;
    glm::vec3 position{0};  // centre, metres
    glm::vec3 size{1};      // extents of the opening or area
    glm::vec3 rotation{0};  // Euler degrees
};

struct EnvironmentData {
    bool valid = false;  // false: the file was missing or unusable; no elements
    std::string name;
    std::string nameKey;
    glm::vec3 boundsMin{0}, boundsMax{0};                    // everything lies inside, metres
    std::vector<std::pair<std::string, glm::vec4>> palette;  // name -> RGBA 0..1 as authored
    std::vector<EnvironmentRegion> regions;
    std::vector<EnvironmentAnchor> anchors;
    std::vector<EnvironmentElement> elements;

    // Reads the file's text. An element with a fault is left out (and reported); a fault in the
    // file's own fields leaves the whole environment invalid. Never throws.
    static EnvironmentData Parse(std::string_view text, JsonReport& report);

    const EnvironmentRegion* FindRegion(std::string_view name) const;
    const glm::vec4* FindColour(std::string_view name) const;
    const EnvironmentAnchor* FindAnchor(std::string_view name) const;
    bool InsideBounds(const glm::vec3& point) const;

  private:
    static EnvironmentData ParseDocument(std::string_view text, JsonReport& report);
};

// Names as written in the files, for the builder and for messages.
std::string_view ToString(ElementKind kind);
std::string_view ToString(ColliderKind kind);
