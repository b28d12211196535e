#include "scenes/weapons/WeaponModels.h"

#include <map>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelBuilder.h"

namespace {
enum class Shape { Box, Cylinder, Sphere };

struct Part {
    Shape shape;
    glm::vec3 at;
    glm::vec3 euler;  // degrees
    glm::vec3 size;   // metres; a cylinder's y is its length along its own axis
    glm::vec3 rgb;
};

constexpr glm::vec3 kSteel{0.2f, 0.2f, 0.22f};
constexpr glm::vec3 kBlack{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 kWood{0.45f, 0.27f, 0.13f};
constexpr glm::vec3 kOlive{0.3f, 0.33f, 0.2f};
constexpr glm::vec3 kTan{0.62f, 0.52f, 0.36f};
constexpr glm::vec3 kSkin{0.8f, 0.62f, 0.48f};
constexpr glm::vec3 kSleeve{0.24f, 0.27f, 0.18f};
constexpr glm::vec3 kGlove{0.12f, 0.12f, 0.1f};
constexpr glm::vec3 kRed{0.65f, 0.12f, 0.08f};
constexpr glm::vec3 kAlong{90.0f, 0.0f, 0.0f};  // a cylinder lying along +Z

const Mesh& Primitive(Shape s) {
    static auto box = Mesh::Box();
    static auto cylinder = Mesh::Cylinder(0.5f, 1.0f, 10);
    static auto sphere = Mesh::Sphere(0.5f, 10, 8);
    return s == Shape::Box ? *box : (s == Shape::Cylinder ? *cylinder : *sphere);
}

Part B(glm::vec3 at, glm::vec3 size, glm::vec3 rgb, glm::vec3 euler = {0, 0, 0}) {
    return {Shape::Box, at, euler, size, rgb};
}
Part Tube(glm::vec3 at, float diameter, float length, glm::vec3 rgb) {
    return {Shape::Cylinder, at, kAlong, {diameter, length, diameter}, rgb};
}

// The right hand on the grip and its forearm back toward the camera; the left hand where the
// gun is held at the front (none for pistols held in one hand).
void RightHand(std::vector<Part>& p, glm::vec3 grip) {
    p.push_back(B(grip + glm::vec3(0.0f, -0.01f, -0.01f), {0.055f, 0.075f, 0.065f}, kGlove));
    p.push_back(B(grip + glm::vec3(0.03f, -0.07f, -0.17f), {0.075f, 0.075f, 0.3f}, kSleeve,
                  {-18.0f, -8.0f, 0.0f}));
}
void LeftHand(std::vector<Part>& p, glm::vec3 hold) {
    p.push_back(B(hold + glm::vec3(0.0f, -0.03f, 0.0f), {0.06f, 0.05f, 0.07f}, kGlove));
    p.push_back(B(hold + glm::vec3(-0.09f, -0.08f, -0.14f), {0.075f, 0.075f, 0.3f}, kSleeve,
                  {-15.0f, 30.0f, 0.0f}));
}

struct Model {
    std::vector<Part> gun;    // the weapon itself
    std::vector<Part> hands;  // the player's hands and sleeves
    glm::vec3 muzzle{0.0f, 0.05f, 0.3f};
};

void Pistol(Model& m, float x) {
    m.gun.push_back(B({x, 0.05f, 0.06f}, {0.03f, 0.034f, 0.18f}, kBlack));
    m.gun.push_back(B({x, 0.025f, 0.05f}, {0.028f, 0.02f, 0.15f}, kSteel));
    m.gun.push_back(B({x, -0.025f, 0.0f}, {0.028f, 0.095f, 0.042f}, kBlack, {-14, 0, 0}));
    m.gun.push_back(Tube({x, 0.052f, 0.155f}, 0.012f, 0.02f, kSteel));
    RightHand(m.hands, {x, -0.025f, 0.0f});
}

Model Define(std::string_view name) {
    Model m;
    if (name == "pistol") {
        Pistol(m, 0.0f);
        m.muzzle = {0.0f, 0.052f, 0.17f};
    } else if (name == "dual_pistols") {
        Pistol(m, 0.0f);
        Pistol(m, -0.24f);
        m.muzzle = {0.0f, 0.052f, 0.17f};
    } else if (name == "smg") {
        m.gun = {B({0, 0.04f, 0.09f}, {0.042f, 0.06f, 0.24f}, kBlack),
                 Tube({0, 0.05f, 0.25f}, 0.02f, 0.1f, kSteel),
                 B({0, -0.05f, 0.13f}, {0.028f, 0.13f, 0.035f}, kSteel),
                 B({0, -0.02f, 0.0f}, {0.03f, 0.08f, 0.04f}, kBlack, {-14, 0, 0}),
                 B({0, 0.035f, -0.11f}, {0.02f, 0.02f, 0.18f}, kSteel)};
        RightHand(m.hands, {0, -0.02f, 0.0f});
        LeftHand(m.hands, {0, -0.06f, 0.13f});
        m.muzzle = {0, 0.05f, 0.3f};
    } else if (name == "rifle_a") {
        m.gun = {B({0, 0.035f, 0.1f}, {0.045f, 0.06f, 0.3f}, kSteel),
                 B({0, 0.035f, 0.31f}, {0.05f, 0.05f, 0.16f}, kWood),
                 Tube({0, 0.05f, 0.5f}, 0.018f, 0.26f, kBlack),
                 B({0, -0.045f, 0.15f}, {0.032f, 0.13f, 0.06f}, kSteel, {18, 0, 0}),
                 B({0, -0.025f, 0.0f}, {0.032f, 0.08f, 0.04f}, kWood, {-16, 0, 0}),
                 B({0, 0.015f, -0.16f}, {0.038f, 0.075f, 0.22f}, kWood, {-6, 0, 0}),
                 B({0, 0.075f, 0.42f}, {0.008f, 0.03f, 0.008f}, kBlack)};
        RightHand(m.hands, {0, -0.025f, 0.0f});
        LeftHand(m.hands, {0, 0.0f, 0.31f});
        m.muzzle = {0, 0.05f, 0.63f};
    } else if (name == "rifle_b") {
        m.gun = {B({0, 0.035f, 0.12f}, {0.048f, 0.07f, 0.34f}, kTan),
                 B({0, 0.08f, 0.12f}, {0.026f, 0.018f, 0.3f}, kBlack),
                 B({0, 0.03f, 0.36f}, {0.05f, 0.055f, 0.16f}, kBlack),
                 Tube({0, 0.045f, 0.52f}, 0.018f, 0.2f, kBlack),
                 B({0, -0.05f, 0.17f}, {0.03f, 0.13f, 0.06f}, kBlack, {8, 0, 0}),
                 B({0, -0.025f, 0.0f}, {0.032f, 0.08f, 0.04f}, kBlack, {-14, 0, 0}),
                 B({0, 0.02f, -0.16f}, {0.04f, 0.08f, 0.2f}, kTan),
                 B({0, 0.1f, 0.1f}, {0.03f, 0.03f, 0.08f}, kBlack)};
        RightHand(m.hands, {0, -0.025f, 0.0f});
        LeftHand(m.hands, {0, -0.005f, 0.36f});
        m.muzzle = {0, 0.045f, 0.63f};
    } else if (name == "shotgun") {
        m.gun = {B({0, 0.035f, 0.06f}, {0.045f, 0.06f, 0.2f}, kSteel),
                 Tube({0, 0.055f, 0.4f}, 0.024f, 0.5f, kBlack),
                 Tube({0, 0.025f, 0.35f}, 0.022f, 0.4f, kSteel),
                 B({0, 0.02f, 0.3f}, {0.05f, 0.045f, 0.14f}, kWood),
                 B({0, -0.025f, -0.02f}, {0.032f, 0.08f, 0.04f}, kWood, {-20, 0, 0}),
                 B({0, 0.01f, -0.18f}, {0.04f, 0.08f, 0.24f}, kWood, {-8, 0, 0})};
        RightHand(m.hands, {0, -0.025f, -0.02f});
        LeftHand(m.hands, {0, -0.005f, 0.3f});
        m.muzzle = {0, 0.055f, 0.66f};
    } else if (name == "marksman") {
        m.gun = {B({0, 0.035f, 0.1f}, {0.042f, 0.06f, 0.3f}, kOlive),
                 Tube({0, 0.045f, 0.52f}, 0.02f, 0.46f, kBlack),
                 Tube({0, 0.105f, 0.1f}, 0.038f, 0.26f, kBlack),
                 Tube({0, 0.105f, 0.24f}, 0.05f, 0.04f, kBlack),
                 B({0, 0.085f, 0.1f}, {0.015f, 0.03f, 0.08f}, kBlack),
                 B({0, -0.04f, 0.12f}, {0.03f, 0.08f, 0.06f}, kBlack),
                 B({0, -0.025f, 0.0f}, {0.032f, 0.08f, 0.04f}, kOlive, {-16, 0, 0}),
                 B({0, 0.015f, -0.18f}, {0.04f, 0.085f, 0.26f}, kOlive, {-4, 0, 0})};
        RightHand(m.hands, {0, -0.025f, 0.0f});
        LeftHand(m.hands, {0, 0.0f, 0.3f});
        m.muzzle = {0, 0.045f, 0.76f};
    } else if (name == "machinegun") {
        m.gun = {B({0, 0.04f, 0.1f}, {0.06f, 0.08f, 0.34f}, kOlive),
                 Tube({0, 0.05f, 0.45f}, 0.05f, 0.3f, kBlack),
                 Tube({0, 0.05f, 0.62f}, 0.022f, 0.2f, kSteel),
                 B({0.0f, -0.04f, 0.14f}, {0.09f, 0.09f, 0.1f}, kOlive),
                 B({0, 0.095f, 0.14f}, {0.05f, 0.03f, 0.12f}, kBlack),
                 B({0, -0.025f, 0.0f}, {0.034f, 0.085f, 0.045f}, kBlack, {-14, 0, 0}),
                 B({0, 0.02f, -0.17f}, {0.045f, 0.085f, 0.22f}, kBlack),
                 B({0, -0.01f, 0.3f}, {0.06f, 0.05f, 0.12f}, kBlack)};
        RightHand(m.hands, {0, -0.025f, 0.0f});
        LeftHand(m.hands, {0, -0.025f, 0.3f});
        m.muzzle = {0, 0.05f, 0.73f};
    } else if (name == "grenade") {
        m.gun = {{Shape::Sphere, {0, 0.03f, 0.04f}, {0, 0, 0}, {0.06f, 0.075f, 0.06f}, kOlive},
                 B({0.0f, 0.075f, 0.035f}, {0.012f, 0.02f, 0.012f}, kSteel),
                 B({0.01f, 0.055f, 0.06f}, {0.01f, 0.05f, 0.008f}, kSteel, {20, 0, 0})};
        RightHand(m.hands, {0, 0.0f, 0.04f});
        m.muzzle = {0, 0.03f, 0.08f};
    } else if (name == "c4") {
        m.gun = {B({0, 0.03f, 0.08f}, {0.1f, 0.05f, 0.16f}, kTan),
                 B({0, 0.06f, 0.08f}, {0.04f, 0.015f, 0.05f}, kBlack),
                 B({0.025f, 0.062f, 0.1f}, {0.008f, 0.008f, 0.008f}, kRed),
                 Tube({-0.03f, 0.058f, 0.08f}, 0.006f, 0.14f, kRed)};
        RightHand(m.hands, {0.03f, 0.0f, 0.04f});
        LeftHand(m.hands, {-0.04f, 0.01f, 0.1f});
    } else {
        m.gun = {B({0, 0.04f, 0.12f}, {0.045f, 0.065f, 0.32f}, kSteel)};
        RightHand(m.hands, {0, -0.02f, 0.0f});
    }
    return m;
}

std::shared_ptr<Mesh> Build(const std::string& name,
                            const std::vector<const std::vector<Part>*>& sets) {
    ModelBuilder b(name);
    for (const auto* set : sets)
        for (const Part& p : *set)
            b.Add(Primitive(p.shape), p.at, Quat::Euler(p.euler), p.size, glm::vec4(p.rgb, 1.0f));
    return b.Build();
}

template <typename F>
std::shared_ptr<Mesh> Cached(const std::string& key, F make) {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}
}  // namespace

namespace WeaponModels {
std::shared_ptr<Mesh> ViewModel(std::string_view name) {
    return Cached("view." + std::string(name), [&] {
        const Model m = Define(name);
        return Build("view." + std::string(name), {&m.gun, &m.hands});
    });
}

glm::vec3 Muzzle(std::string_view name) {
    return Define(name).muzzle;
}

std::shared_ptr<Mesh> Dropped(std::string_view name) {
    return Cached("drop." + std::string(name), [&] {
        const Model m = Define(name);
        return Build("drop." + std::string(name), {&m.gun});
    });
}

std::shared_ptr<Mesh> Flash() {
    return Cached("flash", [] {
        const std::vector<Part> parts = {
            B({0, 0, 0.04f}, {0.07f, 0.02f, 0.08f}, {1.0f, 0.85f, 0.4f}),
            B({0, 0, 0.04f}, {0.02f, 0.07f, 0.08f}, {1.0f, 0.85f, 0.4f}),
            {Shape::Sphere, {0, 0, 0.01f}, {0, 0, 0}, {0.05f, 0.05f, 0.05f}, {1.0f, 0.95f, 0.7f}}};
        return Build("flash", {&parts});
    });
}

std::shared_ptr<Mesh> Barrel() {
    return Cached("barrel", [] {
        const std::vector<Part> parts = {
            {Shape::Cylinder, {0, 0.5f, 0}, {0, 0, 0}, {1.0f, 1.0f, 1.0f}, kRed},
            {Shape::Cylinder, {0, 0.3f, 0}, {0, 0, 0}, {1.03f, 0.05f, 1.03f}, {0.4f, 0.08f, 0.05f}},
            {Shape::Cylinder, {0, 0.7f, 0}, {0, 0, 0}, {1.03f, 0.05f, 1.03f}, {0.4f, 0.08f, 0.05f}},
            B({0.2f, 1.0f, 0.1f}, {0.12f, 0.03f, 0.12f}, kSteel)};
        return Build("barrel", {&parts});
    });
}

std::shared_ptr<Mesh> Vehicle() {
    return Cached("vehicle", [] {
        const glm::vec3 body{0.3f, 0.35f, 0.2f};
        const std::vector<Part> parts = {
            B({0, 0.42f, -0.12f}, {1.0f, 0.5f, 0.76f}, body),
            B({0, 0.55f, 0.37f}, {0.96f, 0.5f, 0.24f}, body * 0.9f),
            B({0, 0.68f, 0.5f}, {0.9f, 0.2f, 0.01f}, {0.5f, 0.65f, 0.75f}),
            {Shape::Cylinder, {0.5f, 0.15f, 0.3f}, {0, 0, 90}, {0.3f, 0.1f, 0.3f}, kBlack},
            {Shape::Cylinder, {-0.5f, 0.15f, 0.3f}, {0, 0, 90}, {0.3f, 0.1f, 0.3f}, kBlack},
            {Shape::Cylinder, {0.5f, 0.15f, -0.3f}, {0, 0, 90}, {0.3f, 0.1f, 0.3f}, kBlack},
            {Shape::Cylinder, {-0.5f, 0.15f, -0.3f}, {0, 0, 90}, {0.3f, 0.1f, 0.3f}, kBlack}};
        return Build("vehicle", {&parts});
    });
}

std::shared_ptr<Mesh> Helicopter() {
    return Cached("helicopter", [] {
        const glm::vec3 hull{0.28f, 0.31f, 0.24f};
        const std::vector<Part> parts = {
            {Shape::Sphere, {0, 1.6f, 1.0f}, {0, 0, 0}, {2.4f, 2.4f, 5.0f}, hull},
            B({0, 1.9f, -3.5f}, {0.4f, 0.5f, 5.0f}, hull),
            B({0, 2.6f, -5.8f}, {0.15f, 1.4f, 0.8f}, hull),
            B({0, 2.2f, 2.8f}, {1.6f, 0.7f, 0.8f}, {0.35f, 0.5f, 0.6f}),
            B({0.9f, 0.2f, 0.8f}, {0.1f, 0.1f, 3.6f}, kBlack),
            B({-0.9f, 0.2f, 0.8f}, {0.1f, 0.1f, 3.6f}, kBlack),
            {Shape::Cylinder, {0, 2.9f, 0.8f}, {0, 0, 0}, {0.3f, 0.5f, 0.3f}, kBlack}};
        return Build("helicopter", {&parts});
    });
}

std::shared_ptr<Mesh> Rotor() {
    return Cached("rotor", [] {
        const std::vector<Part> parts = {B({0, 0, 0}, {11.0f, 0.06f, 0.35f}, kBlack),
                                         B({0, 0, 0}, {0.35f, 0.06f, 11.0f}, kBlack)};
        return Build("rotor", {&parts});
    });
}

std::shared_ptr<Mesh> Mine() {
    return Cached("mine", [] {
        const std::vector<Part> parts = {
            {Shape::Cylinder, {0, 0.03f, 0}, {0, 0, 0}, {0.3f, 0.06f, 0.3f}, kOlive},
            {Shape::Cylinder, {0, 0.07f, 0}, {0, 0, 0}, {0.08f, 0.03f, 0.08f}, kBlack}};
        return Build("mine", {&parts});
    });
}

std::shared_ptr<Mesh> ThrownGrenade() {
    return Cached("thrown_grenade", [] {
        const Model m = Define("grenade");
        return Build("thrown_grenade", {&m.gun});
    });
}

std::shared_ptr<Material> Solid() {
    static auto material = std::make_shared<Material>("Weapon");
    return material;
}

std::shared_ptr<Material> FlashMaterial() {
    static auto material = [] {
        auto m = std::make_shared<Material>("WeaponFlash", glm::vec4(1.0f, 0.9f, 0.55f, 1.0f));
        m->SetAdditive(true);
        m->SetUnlit(true);
        return m;
    }();
    return material;
}
}  // namespace WeaponModels
