/*
 * Builds the meshes and materials soldiers are drawn with, by merging scaled boxes, spheres and
 * cylinders coloured from the kind's look. For is the way in for a whole soldier: on the first
 * request for a kind name it builds the set of body meshes, the gun and the flash, and later
 * requests get the stored set. Gun can also be called alone, as for a dropped gun. The colours are
 * in the vertices, so one body material serves every kind.
 */
#include "scenes/npc/SoldierModels.h"

#include <map>

#include "engine/core/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelBuilder.h"
#include "game/combat/npc/NpcKind.h"
#include "game/state/GunLooks.h"

namespace {
glm::vec4 C(const glm::vec3& rgb) {
    return glm::vec4(rgb, 1.0f);
}
// Scales the colour but keeps it opaque; 0.8 turns (0.5, 0.4, 0.3) into (0.4, 0.32, 0.24).
glm::vec4 Shade(const glm::vec3& rgb, float f) {
    return glm::vec4(rgb * f, 1.0f);
}

const Mesh& UnitBox() {
    static auto m = Mesh::Box();
    return *m;
}
// Diameter 1, like the cylinder below with its height of 1, so the scale passed to Add reads
// directly as a size in metres. Made on first use and kept.
const Mesh& UnitSphere() {
    static auto m = Mesh::Sphere(0.5f, 8, 6);
    return *m;
}
const Mesh& UnitCylinder() {
    static auto m = Mesh::Cylinder(0.5f, 1.0f, 8);
    return *m;
}

std::shared_ptr<Mesh> Hips(const NpcKind& k) {
    ModelBuilder b("SoldierHips");
    b.Add(UnitBox(), {0, 0, 0}, Quat::identity, {0.36f, 0.22f, 0.22f}, C(k.look.uniform));
    // The belt is 2 cm wider and deeper than the pelvis, so it stands out on all sides instead of
    // sharing its faces.
    b.Add(UnitBox(), {0, 0.09f, 0}, Quat::identity, {0.38f, 0.05f, 0.24f}, C(k.look.gear));
    return b.Build();
}

std::shared_ptr<Mesh> Chest(const NpcKind& k) {
    ModelBuilder b("SoldierChest");
    b.Add(UnitBox(), {0, 0.26f, 0}, Quat::identity, {0.42f, 0.52f, 0.24f}, C(k.look.uniform));
    // The vest is slightly larger than the torso box for the same reason. Its front is at z =
    // 0.135 and the pouches reach 0.16, so they stick out 2.5 cm.
    b.Add(UnitBox(), {0, 0.30f, 0}, Quat::identity, {0.44f, 0.34f, 0.27f}, C(k.look.gear));
    b.Add(UnitBox(), {-0.1f, 0.26f, 0.14f}, Quat::identity, {0.1f, 0.12f, 0.04f},
          Shade(k.look.gear, 0.8f));
    b.Add(UnitBox(), {0.1f, 0.26f, 0.14f}, Quat::identity, {0.1f, 0.12f, 0.04f},
          Shade(k.look.gear, 0.8f));
    return b.Build();
}

std::shared_ptr<Mesh> Head(const NpcKind& k) {
    ModelBuilder b("SoldierHead");
    b.Add(UnitCylinder(), {0, 0.03f, 0}, Quat::identity, {0.1f, 0.08f, 0.1f}, C(k.look.skin));
    b.Add(UnitBox(), {0, 0.14f, 0.01f}, Quat::identity, {0.2f, 0.22f, 0.22f}, C(k.look.skin));
    b.Add(UnitBox(), {0, 0.16f, 0.115f}, Quat::identity, {0.14f, 0.03f, 0.01f},
          Shade(k.look.skin, 0.4f));
    // A value that matches none of the four leaves the head bare.
    const std::string& gear = k.look.headgear;
    if (gear == "helmet") {
        b.Add(UnitSphere(), {0, 0.22f, 0}, Quat::identity, {0.27f, 0.17f, 0.28f}, C(k.look.gear));
    } else if (gear == "cap") {
        b.Add(UnitCylinder(), {0, 0.27f, 0}, Quat::identity, {0.24f, 0.07f, 0.24f},
              Shade(k.look.uniform, 0.8f));
        b.Add(UnitBox(), {0, 0.245f, 0.13f}, Quat::identity, {0.18f, 0.015f, 0.08f},
              C(k.look.gear));
    } else if (gear == "beret") {
        // Tilted 12 degrees to one side, in a fixed dark red that ignores the kind's colours.
        b.Add(UnitSphere(), {0.03f, 0.26f, 0}, Quat::Euler(0, 0, 12), {0.25f, 0.07f, 0.25f},
              glm::vec4(0.45f, 0.08f, 0.1f, 1.0f));
    } else if (gear == "hood") {
        b.Add(UnitBox(), {0, 0.17f, -0.01f}, Quat::identity, {0.25f, 0.27f, 0.25f},
              Shade(k.look.uniform, 0.9f));
    }
    return b.Build();
}

// Symmetrical left to right, as both arms use it. The parts overlap a little so no gap shows: the
// upper arm ends at -0.34 and the forearm starts at -0.32.
std::shared_ptr<Mesh> Arm(const NpcKind& k) {
    ModelBuilder b("SoldierArm");
    b.Add(UnitBox(), {0, -0.17f, 0}, Quat::identity, {0.11f, 0.34f, 0.11f}, C(k.look.uniform));
    b.Add(UnitBox(), {0, -0.45f, 0}, Quat::identity, {0.095f, 0.26f, 0.095f},
          Shade(k.look.uniform, 0.9f));
    b.Add(UnitBox(), {0, -0.62f, 0}, Quat::identity, {0.08f, 0.09f, 0.08f}, C(k.look.skin));
    return b.Build();
}

std::shared_ptr<Mesh> Leg(const NpcKind& k) {
    ModelBuilder b("SoldierLeg");
    b.Add(UnitBox(), {0, -0.22f, 0}, Quat::identity, {0.15f, 0.44f, 0.15f}, C(k.look.uniform));
    b.Add(UnitBox(), {0, -0.62f, 0}, Quat::identity, {0.13f, 0.36f, 0.13f},
          Shade(k.look.uniform, 0.92f));
    // The boot is moved forward, from z = -0.08 to 0.16, so the toes point along +Z, the way the
    // soldier faces.
    b.Add(UnitBox(), {0, -0.86f, 0.04f}, Quat::identity, {0.13f, 0.1f, 0.24f}, C(k.look.gear));
    return b.Build();
}
}  // namespace

// `muzzle` is written only when the caller passes a pointer. Nothing is cached here; For keeps the
// result for its kind.
std::shared_ptr<Mesh> SoldierModels::Gun(const std::string& gun, glm::vec3* muzzle) {
    const GunLook& look = GunLooks::Find(gun);
    if (muzzle) *muzzle = look.muzzle;
    return look.BuildMesh();
}

// The cache key is the name alone: kinds with the same name share the first one's meshes, and a
// look changed after the first call has no effect. The returned reference stays valid, since a
// std::map does not move its entries.
const SoldierMeshes& SoldierModels::For(const NpcKind& kind) {
    static std::map<std::string, SoldierMeshes> cache;
    auto it = cache.find(kind.name);
    if (it != cache.end()) return it->second;
    SoldierMeshes m;
    m.hips = Hips(kind);
    m.chest = Chest(kind);
    m.head = Head(kind);
    m.arm = Arm(kind);
    m.leg = Leg(kind);
    m.gun = Gun(kind.look.gun, &m.gunMuzzle);
    ModelBuilder flash("MuzzleFlash");
    // Reaches from 3 cm behind the muzzle to 15 cm in front, so the flash seems to leave the
    // barrel.
    flash.Add(UnitSphere(), {0, 0, 0.06f}, Quat::identity, {0.09f, 0.09f, 0.18f},
              glm::vec4(1.0f, 0.85f, 0.35f, 1.0f));
    m.flash = flash.Build();
    return cache.emplace(kind.name, std::move(m)).first->second;
}

// One object for all soldiers and dropped guns: a change to it shows on every one of them.
std::shared_ptr<Material> SoldierModels::BodyMaterial() {
    static auto material = std::make_shared<Material>("Soldier");
    return material;
}

std::shared_ptr<Material> SoldierModels::FlashMaterial() {
    // The lambda runs once, on the first call, so the material is fully set up before it is handed
    // out.
    static auto material = [] {
        auto m = std::make_shared<Material>("MuzzleFlash", glm::vec4(1.0f, 0.9f, 0.5f, 1.0f));
        m->SetAdditive(true);
        m->SetUnlit(true);
        return m;
    }();
    return material;
}
