/*
 * Builds the meshes for weapons, props and effects out of simple coloured shapes and hands each
 * out as one shared mesh. Guns and the thrown grenade start from a GunLook found by name, to which
 * a view model adds gloves and sleeves. The other models are lists of Part that Build scales,
 * turns and merges. Both ways run inside Cached, so the work is done on the first request and
 * later requests get the same mesh.
 */
#include "scenes/weapons/WeaponModels.h"

#include <map>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelBuilder.h"
#include "game/state/GunLooks.h"

namespace {
enum class Shape { Box, Cylinder, Sphere };

// Filled by position in the lists below, where euler comes before size; B takes size first and
// euler last. Both are vec3, so the compiler does not notice a swap.
struct Part {
    Shape shape;
    glm::vec3 at;
    glm::vec3 euler;  // degrees
    glm::vec3 size;   // metres; a cylinder's y is its length along its own axis
    glm::vec3 rgb;
};

constexpr glm::vec3 kSteel{0.2f, 0.2f, 0.22f};
constexpr glm::vec3 kBlack{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 kOlive{0.3f, 0.33f, 0.2f};
constexpr glm::vec3 kSleeve{0.24f, 0.27f, 0.18f};
constexpr glm::vec3 kGlove{0.12f, 0.12f, 0.1f};
constexpr glm::vec3 kRed{0.65f, 0.12f, 0.08f};

// Box, cylinder and sphere are one unit across, so a part's size is its full extent: a cylinder
// sized {0.3, 0.06, 0.3} is 0.3 m wide and 0.06 m tall.
const Mesh& Primitive(Shape s) {
    static auto box = Mesh::Box();
    static auto cylinder = Mesh::Cylinder(0.5f, 1.0f, 10);
    static auto sphere = Mesh::Sphere(0.5f, 10, 8);
    return s == Shape::Box ? *box : (s == Shape::Cylinder ? *cylinder : *sphere);
}

GunPart Hand(glm::vec3 at, glm::vec3 size, glm::vec3 rgb, glm::vec3 euler = {0, 0, 0}) {
    return {GunPartShape::Box, at, euler, size, glm::vec4(rgb, 1.0f)};
}

Part B(glm::vec3 at, glm::vec3 size, glm::vec3 rgb, glm::vec3 euler = {0, 0, 0}) {
    return {Shape::Box, at, euler, size, rgb};
}

// The right hand on a grip and its forearm back toward the camera; the left hand where the gun
// is held at the front (none for guns held in one hand).
void RightHand(std::vector<GunPart>& p, glm::vec3 grip) {
    // The glove reaches back to z -0.0425 from the grip (-0.01 - 0.065 / 2) and the sleeve, before
    // its tilt, forward to -0.02 (-0.17 + 0.3 / 2), so the two overlap and no gap shows at the
    // wrist.
    p.push_back(Hand(grip + glm::vec3(0.0f, -0.01f, -0.01f), {0.055f, 0.075f, 0.065f}, kGlove));
    p.push_back(Hand(grip + glm::vec3(0.03f, -0.07f, -0.17f), {0.075f, 0.075f, 0.3f}, kSleeve,
                     {-18.0f, -8.0f, 0.0f}));
}
void LeftHand(std::vector<GunPart>& p, glm::vec3 hold) {
    p.push_back(Hand(hold + glm::vec3(0.0f, -0.03f, 0.0f), {0.06f, 0.05f, 0.07f}, kGlove));
    p.push_back(Hand(hold + glm::vec3(-0.09f, -0.08f, -0.14f), {0.075f, 0.075f, 0.3f}, kSleeve,
                     {-15.0f, 30.0f, 0.0f}));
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
    // Each lambda passed as make has its own type, and so its own instantiation and its own map;
    // equal keys from two functions would not meet. The map holds a reference to its meshes, so
    // they outlive the objects that show them. make runs only when the key is missing, and its
    // result is stored even if it is null.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, make()).first;
    return it->second;
}
}  // namespace

namespace WeaponModels {
std::shared_ptr<Mesh> ViewModel(std::string_view name) {
    return Cached("view." + std::string(name), [&] {
        // A local copy, so the hands pushed into its parts stay out of the mesh Dropped builds
        // from the same look. The loops walk grips and holds while parts grows, so no list changes
        // under its own loop.
        GunLook look = GunLooks::Find(name);
        for (const glm::vec3& grip : look.grips) RightHand(look.parts, grip);
        for (const glm::vec3& hold : look.holds) LeftHand(look.parts, hold);
        look.name = "view." + std::string(name);
        return look.BuildMesh();
    });
}

glm::vec3 Muzzle(std::string_view name) {
    return GunLooks::Find(name).muzzle;
}

std::shared_ptr<Mesh> Dropped(std::string_view name) {
    return Cached("drop." + std::string(name), [&] {
        GunLook look = GunLooks::Find(name);
        look.name = "drop." + std::string(name);
        return look.BuildMesh();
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
        // Centred at y 0.5 with height 1, the body runs from 0 to 1. The bands are 1.03 wide and
        // stand 0.015 proud of it, which keeps their surfaces from coinciding with the wall.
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
        // Size is applied before rotation: a wheel is a disc 0.3 wide and 0.1 thick, and the 90
        // degrees about Z then lay its axle along X. Its centre height equals its radius, 0.15, so
        // it touches y 0.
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
        // The tail boom runs from z -6 to -1 and the hull's ellipsoid back to -1.5, so they join
        // with half a metre of overlap.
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
        // The button starts at y 0.055, just inside the body's top at 0.06, so it never floats.
        const std::vector<Part> parts = {
            {Shape::Cylinder, {0, 0.03f, 0}, {0, 0, 0}, {0.3f, 0.06f, 0.3f}, kOlive},
            {Shape::Cylinder, {0, 0.07f, 0}, {0, 0, 0}, {0.08f, 0.03f, 0.08f}, kBlack}};
        return Build("mine", {&parts});
    });
}

std::shared_ptr<Mesh> ThrownGrenade() {
    return Cached("thrown_grenade", [] {
        GunLook look = GunLooks::Find("grenade");
        look.name = "thrown_grenade";
        return look.BuildMesh();
    });
}

std::shared_ptr<Material> Solid() {
    static auto material = std::make_shared<Material>("Weapon");
    return material;
}

std::shared_ptr<Material> FlashMaterial() {
    // The lambda runs once, during the static's initialization, so no caller can get the material
    // before it is additive and unlit.
    static auto material = [] {
        auto m = std::make_shared<Material>("WeaponFlash", glm::vec4(1.0f, 0.9f, 0.55f, 1.0f));
        m->SetAdditive(true);
        m->SetUnlit(true);
        return m;
    }();
    return material;
}
}  // namespace WeaponModels
