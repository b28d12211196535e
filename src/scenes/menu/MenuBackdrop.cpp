/*
 * Turns the environment's element list into a visible scene: a sun light, one mesh object per
 * drawable element of the chosen region, clouds, and the camera that looks at them. Each element
 * picks a shared unit-sized mesh by its kind and a material by its name, and its size becomes the
 * object's scale. The sun is looked up in one place, so the light here and callers asking for
 * SunRotation agree on its direction.
 */
#include "scenes/menu/MenuBackdrop.h"

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/menu/BackdropCamera.h"
#include "scenes/mission/EnvironmentModels.h"
#include "scenes/mission/SkyClouds.h"

namespace {
// The camera stands south-east of the farm, above the fields, looking over the barn, the house
// and the silo.
constexpr glm::vec3 kCameraPosition{-58.0f, 8.5f, -136.0f};
constexpr glm::vec3 kCameraTarget{-106.0f, 1.5f, -86.0f};
// The cloud layer hangs in the sky ahead of the camera, its ±15 units spanning the view.
constexpr glm::vec3 kCloudLayerAt{-99.0f, 12.0f, -93.0f};
constexpr float kCloudLayerScale = 6.0f;

// A wedge filling the unit box, rising along +Z from the bottom of the back face to the top of
// the front face (the environment's ramp).
std::shared_ptr<Mesh> Wedge() {
    auto m = std::make_shared<Mesh>("Wedge");
    const glm::vec3 b0{-0.5f, -0.5f, -0.5f}, b1{0.5f, -0.5f, -0.5f}, f0{-0.5f, -0.5f, 0.5f},
        f1{0.5f, -0.5f, 0.5f}, t0{-0.5f, 0.5f, 0.5f}, t1{0.5f, 0.5f, 0.5f};
    // Appends one flat convex face as a triangle fan: four corners give (0,1,2) and (0,2,3), three
    // give a single triangle. Every face pushes its own copies of its corners, so no vertex is
    // shared across an edge. List the corners counter-clockwise as seen from outside, as the calls
    // below do, or the face will point inwards.
    auto face = [&](std::initializer_list<glm::vec3> corners) {
        const uint32_t first = static_cast<uint32_t>(m->vertices.size());
        for (const glm::vec3& c : corners) m->vertices.push_back(c);
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
            m->indices.insert(m->indices.end(), {first, first + i, first + i + 1});
        }
    };
    face({b0, t0, t1, b1});  // the slope
    face({f0, f1, t1, t0});  // front
    face({b0, b1, f1, f0});  // bottom
    face({b0, f0, t0});      // sides
    face({b1, t1, f1});
    m->Apply();
    return m;
}

// Meshes one unit across, made once per build and shared by the elements, so an element's size can
// be used directly as its scale.
struct Shapes {
    std::shared_ptr<Mesh> box = Mesh::Box();
    std::shared_ptr<Mesh> cylinder = Mesh::Cylinder(0.5f, 1.0f, 16);
    std::shared_ptr<Mesh> sphere = Mesh::Sphere(0.5f, 14, 10);
    std::shared_ptr<Mesh> wedge = Wedge();
};

// Returns a pointer into s, valid only while s lives, or null for an element that is not drawn.
// Props are boxes except for tree crowns, which are spheres.
const std::shared_ptr<Mesh>* ShapeOf(const EnvironmentElement& e, const Shapes& s) {
    switch (e.kind) {
        case ElementKind::Box:
        case ElementKind::Water:
        case ElementKind::Vehicle:
            return &s.box;
        case ElementKind::Cylinder:
        case ElementKind::Barrel:
            return &s.cylinder;
        case ElementKind::Ramp:
            return &s.wedge;
        case ElementKind::Prop:
            return e.model == "tree_crown" ? &s.sphere : &s.box;
        case ElementKind::Ladder:  // a climbing volume, not a thing to see
        case ElementKind::Light:
            return nullptr;
    }
    return nullptr;
}

// The first sun in element order wins; null when the environment has none.
const EnvironmentElement* FindSun(const EnvironmentData& environment) {
    for (const EnvironmentElement& e : environment.elements)
        if (e.kind == ElementKind::Light && e.light.type == LightKind::Sun) return &e;
    return nullptr;
}

// With no sun element the light keeps its default colour and intensity and takes the fallback
// rotation. With a sun whose colour name is not found, only the colour stays at its default.
void Sun(Scene& scene, const EnvironmentData& environment) {
    GameObject& go = scene.CreateGameObject("Sun");
    Light& light = go.AddComponent<Light>();
    go.transform().SetRotation(MenuBackdrop::SunRotation(environment));
    if (const EnvironmentElement* e = FindSun(environment)) {
        if (const glm::vec4* c = environment.FindColour(e->light.color))
            light.color = glm::vec3(*c);
        light.intensity = e->light.intensity;
    }
}
}  // namespace

glm::quat MenuBackdrop::SunRotation(const EnvironmentData& environment) {
    const EnvironmentElement* e = FindSun(environment);
    return Quat::Euler(e ? e->rotation : glm::vec3(50, 210, 0));
}

Camera& MenuBackdrop::Build(Scene& scene, const EnvironmentData& environment) {
    // Clears settings left by an earlier scene, so it has to come before the fog values are set.
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 70;
    RenderSettings::fogEndDistance = 360;
    Sun(scene, environment);

    GameObject& root = scene.CreateGameObject("Env");
    const Shapes shapes;
    std::map<std::string, std::shared_ptr<Material>> materials;
    for (const EnvironmentElement& e : environment.elements) {
        // Elements without a region belong to every region and are kept.
        if (!e.region.empty() && e.region != kRegion) continue;
        const std::shared_ptr<Mesh>* mesh = ShapeOf(e, shapes);
        if (!mesh) continue;
        // A reference to the map slot: the first element using a name fills it, and later ones
        // reuse the same material.
        std::shared_ptr<Material>& material = materials[e.material];
        if (!material) {
            const glm::vec4* colour = environment.FindColour(e.material);
            material = std::make_shared<Material>(e.material, colour ? *colour : glm::vec4(0.6f));
        }
        // A separate pointer, because assigning the foliage to `material` would overwrite the
        // cached slot and give it to every later element with that material name.
        std::shared_ptr<Material> look = material;
        if (e.model == "tree_crown")
            look = EnvironmentModels::Foliage(e.material, material->color());
        GameObject& go = scene.CreateGameObject(e.name, &root.transform());
        go.transform().SetPosition(e.position);
        go.transform().SetRotation(Quat::Euler(e.rotation));
        // The root is left unmoved and unscaled, so the local scale is also the world size.
        go.transform().SetLocalScale(e.size);
        go.AddComponent<MeshRenderer>(*mesh, look);
    }
    EnvironmentModels::SwayFoliage(root);
    SkyClouds::Build(scene, &root.transform(), kCloudLayerAt, kCloudLayerScale,
                     Quat::LookRotation(kCameraTarget - kCameraPosition));

    GameObject& eye = scene.CreateGameObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition(kCameraPosition);
    eye.transform().SetRotation(Quat::LookRotation(kCameraTarget - kCameraPosition));
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    // Beyond the fog end of 360, so distant geometry has faded into the fog before it is clipped.
    camera.farClipPlane = 600.0f;
    // Every layer except bit 31. The unsigned 1u keeps the shift into the top bit well defined.
    camera.cullingMask = ~(1u << kDisplayLayer);
    eye.AddComponent<AudioListener>();
    eye.AddComponent<BackdropCamera>();
    return camera;
}
