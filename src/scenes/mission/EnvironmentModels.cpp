/*
 * Makes the meshes and materials that the environment shares and keeps them in function-local
 * statics, so the first request builds a thing and later ones hand back the same pointer.
 * Hand-made shapes go through Face, which winds their triangles; compound models are put together
 * from scaled boxes, cylinders and spheres and then cached by name. Materials are cached by name
 * as well, and a change made through a returned pointer shows on everything that uses it. Foliage
 * marks a material as swaying by a non-zero z in "_WaveAndDistance", and SwayFoliage later looks
 * for that mark, so the leaves must have their materials before it runs.
 */
#include "scenes/mission/EnvironmentModels.h"

#include <map>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "game/mission/WavingAnimationScript.h"
#include "game/mission/content/EnvironmentData.h"

namespace {
// Adds one flat face; the corners go round it in either order, and the triangles are turned so
// that they face along `normal` (cross(b - a, c - a) points out of the solid).
void Face(Mesh& mesh, const std::vector<glm::vec3>& corners, const glm::vec3& normal) {
    // Each face appends its own vertices, even where corners coincide with those of another face,
    // so each keeps its flat normal and the edges stay hard.
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (const glm::vec3& corner : corners) {
        mesh.vertices.push_back(corner);
        mesh.normals.push_back(normal);
    }
    // A fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3), three give one
    // triangle. This only covers the face properly when the corners are convex and in order round
    // it.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        uint32_t a = first, b = first + i, c = first + i + 1;
        const glm::vec3 face =
            glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        if (glm::dot(face, normal) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
}

std::shared_ptr<Mesh> MakeRamp() {
    auto mesh = std::make_shared<Mesh>("Ramp");
    const float h = 0.5f;
    const glm::vec3 backL{-h, -h, -h}, backR{h, -h, -h};
    const glm::vec3 frontBottomL{-h, -h, h}, frontBottomR{h, -h, h};
    const glm::vec3 frontTopL{-h, h, h}, frontTopR{h, h, h};
    Face(*mesh, {backL, backR, frontBottomR, frontBottomL}, {0, -1, 0});
    Face(*mesh, {frontBottomL, frontBottomR, frontTopR, frontTopL}, {0, 0, 1});
    // The slope climbs along (0, 1, 1) from the back edge to the front one, so its normal is the
    // perpendicular (0, 1, -1), up and to the back, brought to unit length.
    Face(*mesh, {backL, backR, frontTopR, frontTopL}, Vec3::Normalized({0, 1, -1}));
    Face(*mesh, {backL, frontBottomL, frontTopL}, {-1, 0, 0});
    Face(*mesh, {backR, frontBottomR, frontTopR}, {1, 0, 0});
    mesh->Apply();
    return mesh;
}

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kTyre{0.12f, 0.12f, 0.13f, 1};
const glm::vec4 kGlass{0.45f, 0.58f, 0.66f, 1};
const glm::vec4 kTrunk{0.35f, 0.25f, 0.15f, 1};
const glm::vec4 kLamp{1.0f, 0.9f, 0.6f, 1};

// A vehicle in the unit cube, nose toward +Z: body, cab and four wheels.
std::shared_ptr<Mesh> Vehicle(const std::string& name, float cabLength, float cabHeight) {
    // cabLength and cabHeight are fractions of the unit cube. With 0.3 and 0.8 the body runs from
    // z -0.5 to 0.2 and the cab from 0.2 to 0.5, so they meet without a gap whatever the length;
    // the cab hangs from the top of the cube, here from y 0.5 down to -0.3.
    const auto box = Mesh::Box();
    const auto wheel = Mesh::Cylinder(0.5f, 1.0f, 12);
    const glm::quat side = Quat::Euler(0, 0, 90);
    ModelBuilder model(name);
    model.Add(*box, {0, -0.05f, -cabLength * 0.5f}, Quat::identity, {1.0f, 0.5f, 1.0f - cabLength},
              kWhite);
    model.Add(*box, {0, 0.5f - cabHeight * 0.5f, 0.5f - cabLength * 0.5f}, Quat::identity,
              {0.95f, cabHeight, cabLength}, kWhite);
    model.Add(*box, {0, 0.5f - cabHeight * 0.35f, 0.5f - 0.02f}, Quat::identity,
              {0.8f, cabHeight * 0.4f, 0.04f}, kGlass);
    // A wheel 0.36 across centred at y -0.32 reaches down to -0.5, the floor of the cube, so the
    // vehicle stands on the ground once it is scaled. The quarter turn about Z lays the cylinder's
    // axis along x.
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.32f, 0.32f})
            model.Add(*wheel, {x, -0.32f, z}, side, {0.36f, 0.12f, 0.36f}, kTyre);
    return model.Build();
}

// Parts are placed to reach the cube's faces, because the caller scales the cube to the element's
// size; a part that falls short would leave the model floating or smaller than its collider. White
// parts show the element's tint as it is, and the greyed ones a darker shade of it.
std::shared_ptr<Mesh> MakeModel(std::string_view name) {
    const auto box = Mesh::Box();
    const auto cylinder = Mesh::Cylinder(0.5f, 1.0f, 16);
    const auto sphere = Mesh::Sphere(0.5f, 12, 8);
    if (name == "oil_drum") {
        ModelBuilder model("oil_drum");
        model.Add(*cylinder, {0, 0, 0}, Quat::identity, {0.96f, 1, 0.96f}, kWhite);
        // The hoops are slightly wider than the 0.96 shell, so they stand out from it instead of
        // vanishing inside.
        for (float y : {-0.2f, 0.2f})
            model.Add(*cylinder, {0, y, 0}, Quat::identity, {1, 0.04f, 1}, kWhite * 0.8f);
        return model.Build();
    }
    if (name == "container") {
        ModelBuilder model("container");
        model.Add(*box, {0, 0, 0}, Quat::identity, {0.98f, 1, 1}, kWhite);
        // Nine ribs from z -0.44 to 0.44; the body is only 0.98 wide, so each rib shows 0.01 on
        // either side.
        for (int i = -4; i <= 4; ++i)
            model.Add(*box, {0, 0, i * 0.11f}, Quat::identity, {1, 0.96f, 0.02f}, kWhite * 0.85f);
        return model.Build();
    }
    if (name == "crate") {
        ModelBuilder model("crate");
        model.Add(*box, {0, 0, 0}, Quat::identity, {1, 1, 1}, kWhite);
        // A diagonal brace, 1.02 deep so that it shows 0.01 in front and behind. Turned by 45
        // degrees, its corners reach (0.65 + 0.05) * 0.707 = 0.495, just inside the crate's sides.
        model.Add(*box, {0, 0, 0}, Quat::Euler(0, 0, 45), {1.3f, 0.1f, 1.02f}, kWhite * 0.75f);
        return model.Build();
    }
    if (name == "tree_crown") {
        ModelBuilder model("tree_crown");
        model.Add(*sphere, {0, 0.1f, 0}, Quat::identity, {1, 0.8f, 1}, kWhite);
        model.Add(*sphere, {0.15f, -0.2f, 0.1f}, Quat::identity, {0.7f, 0.5f, 0.7f}, kWhite * 0.9f);
        return model.Build();
    }
    if (name == "lamp_post") {
        ModelBuilder model("lamp_post");
        // The pole ends at y 0.4, where the lamp's box begins.
        model.Add(*cylinder, {0, -0.05f, 0}, Quat::identity, {0.15f, 0.9f, 0.15f}, kWhite);
        model.Add(*box, {0, 0.45f, 0}, Quat::identity, {0.6f, 0.1f, 0.6f}, kLamp);
        return model.Build();
    }
    if (name == "sack") {
        ModelBuilder model("sack");
        model.Add(*sphere, {0, 0, 0}, Quat::identity, {1, 1, 1}, kWhite);
        return model.Build();
    }
    if (name == "truck" || name == "tanker") return Vehicle(std::string(name), 0.3f, 0.8f);
    if (name == "jeep") return Vehicle("jeep", 0.5f, 0.7f);
    if (name == "apc") return Vehicle("apc", 0.9f, 0.75f);
    if (name == "tractor" || name == "forklift") return Vehicle(std::string(name), 0.45f, 1.0f);
    if (name == "cart") {
        ModelBuilder model("cart");
        model.Add(*box, {0, 0.05f, 0}, Quat::identity, {1, 0.5f, 1}, kWhite);
        for (float x : {-0.5f, 0.5f})
            model.Add(*cylinder, {x, -0.2f, 0}, Quat::Euler(0, 0, 90), {0.6f, 0.08f, 0.6f}, kTrunk);
        return model.Build();
    }
    // Model stores this box under the unknown name too, so the name is not looked for here again.
    return box;
}
}  // namespace

std::shared_ptr<Mesh> EnvironmentModels::UnitBox() {
    static const auto mesh = Mesh::Box();
    return mesh;
}

std::shared_ptr<Mesh> EnvironmentModels::UnitCylinder() {
    static const auto mesh = Mesh::Cylinder(0.5f, 1.0f, 16);
    return mesh;
}

std::shared_ptr<Mesh> EnvironmentModels::FlagCloth() {
    static const auto mesh = [] {
        auto m = std::make_shared<Mesh>("Flag Cloth");
        constexpr int kStrips = 8;
        for (int s = 0; s < kStrips; ++s) {
            const float y0 = static_cast<float>(s) / kStrips;
            const float y1 = static_cast<float>(s + 1) / kStrips;
            const std::vector<glm::vec3> strip{
                {-0.5f, y0, 0}, {0.5f, y0, 0}, {0.5f, y1, 0}, {-0.5f, y1, 0}};
            // The same strip goes in twice with opposite normals; Face winds each copy its own
            // way, so the cloth shows from both sides. Neighbouring strips repeat the same edge
            // positions, which keeps the cloth closed when it bends.
            Face(*m, strip, {0, 0, -1});
            Face(*m, strip, {0, 0, 1});
        }
        m->Apply();
        return m;
    }();
    return mesh;
}

std::shared_ptr<Mesh> EnvironmentModels::UnitRamp() {
    static const auto mesh = MakeRamp();
    return mesh;
}

std::shared_ptr<Mesh> EnvironmentModels::UnitSphere() {
    static const auto mesh = Mesh::Sphere(0.5f, 12, 8);
    return mesh;
}

std::shared_ptr<Mesh> EnvironmentModels::Model(std::string_view name) {
    // std::less<> lets find compare a string_view directly, so a std::string key is made only when
    // a model is first built.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> models;
    auto it = models.find(name);
    if (it == models.end()) it = models.emplace(std::string(name), MakeModel(name)).first;
    return it->second;
}

std::shared_ptr<Material> EnvironmentModels::Flat(const std::string& name,
                                                  const glm::vec4& colour) {
    // Names are unique per colour (palette names, or the builders' own), so the first
    // request for a name fixes its colour.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    auto it = materials.find(name);
    if (it == materials.end())
        it = materials.emplace(name, std::make_shared<Material>(name, colour)).first;
    return it->second;
}

std::shared_ptr<Material> EnvironmentModels::ForColour(const EnvironmentData& environment,
                                                       std::string_view name) {
    // An unknown name is cached in grey like any other, and stays grey for the rest of the run
    // even if a later environment defines it.
    const glm::vec4* colour = environment.FindColour(name);
    return Flat(std::string(name), colour ? *colour : glm::vec4(0.6f, 0.6f, 0.6f, 1));
}

std::shared_ptr<Material> EnvironmentModels::Foliage(const std::string& palette,
                                                     const glm::vec4& colour) {
    // The prefix keeps the swaying material apart from the still one of the same palette colour;
    // without it, anything else in that colour would sway too. The values are set only while z is
    // 0, so a later request does not reset a sway that is already running.
    std::shared_ptr<Material> m = Flat("foliage." + palette, colour);
    // Phases start at 0; 6 cm of sway at 1 m up, wandering at speed 1.5.
    if (m->GetVector("_WaveAndDistance").z == 0.0f)
        m->SetVector("_WaveAndDistance", {0.0f, 0.0f, 0.06f, 1.5f});
    return m;
}

void EnvironmentModels::SwayFoliage(GameObject& root) {
    // Renderers share materials, so one script for each material is enough: 200 leaves on two
    // materials get two scripts. The set lasts for one call only, and a second call on the same
    // root would add the scripts again.
    std::set<const Material*> done;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        const Material* m = r->sharedMaterial.get();
        if (!m || m->GetVector("_WaveAndDistance").z == 0.0f || !done.insert(m).second) continue;
        r->gameObject().AddComponent<WavingAnimationScript>();
    }
}

std::shared_ptr<Material> EnvironmentModels::Water(const glm::vec4& colour) {
    // There is one water material, so the first caller's colour holds for all later ones. The
    // alpha passed in is dropped in favour of 0.7.
    static std::shared_ptr<Material> water;
    if (!water) {
        water = std::make_shared<Material>("water", glm::vec4(glm::vec3(colour), 0.7f));
        water->SetTransparent(true);
    }
    return water;
}
