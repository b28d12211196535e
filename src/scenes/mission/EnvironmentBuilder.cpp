/*
 * Turns environment data into scene objects and, separately, into navigation mesh input. Build
 * makes a root object and one child per element with its mesh, material and collider, while
 * NavInput works from the data alone and needs no scene. Both use the same rule for which shapes
 * count as triangles and which as boxes, so walking and collision agree on that choice. The
 * registered template runs Build on the mission catalog's environment.
 */
#include "scenes/mission/EnvironmentBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/MissionContent.h"
#include "game/mission/WaterLevelFail.h"
#include "game/mission/content/EnvironmentData.h"
#include "scenes/mission/EnvironmentModels.h"

namespace {
// Picks the shape by kind. The unit shapes get their dimensions from the element's size, which the
// caller applies as scale. Only a barrel has a fallback for an empty model name; kinds not listed
// become a box.
std::shared_ptr<Mesh> MeshFor(const EnvironmentElement& element) {
    switch (element.kind) {
        case ElementKind::Cylinder:
            return EnvironmentModels::UnitCylinder();
        case ElementKind::Ramp:
            return EnvironmentModels::UnitRamp();
        case ElementKind::Barrel:
            return EnvironmentModels::Model(element.model.empty() ? "oil_drum" : element.model);
        case ElementKind::Vehicle:
        case ElementKind::Prop:
            return EnvironmentModels::Model(element.model);
        default:
            return EnvironmentModels::UnitBox();
    }
}

// Round and sloped shapes collide as their own triangles; everything else as its box.
bool CollidesAsMesh(ElementKind kind) {
    // A box around a ramp would block the slope, and one around a cylinder would add corners.
    return kind == ElementKind::Cylinder || kind == ElementKind::Ramp;
}

MeshCollider& AddMeshCollider(GameObject& go, const Mesh& mesh) {
    // The collider takes signed indices, so the mesh's unsigned ones are copied into a new list;
    // the shared mesh is left as it is.
    std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
    return go.AddComponent<MeshCollider>(mesh.vertices, std::move(indices));
}

void AddSun(GameObject& go, const EnvironmentData& environment, const EnvironmentElement& element) {
    Light& light = go.AddComponent<Light>();
    // An unknown colour name leaves the light's default colour in place.
    if (const glm::vec4* colour = environment.FindColour(element.light.color))
        light.color = glm::vec3(*colour);
    light.intensity = element.light.intensity;
}

void AddElement(Scene& scene, Transform& root, const EnvironmentData& environment,
                const EnvironmentElement& element) {
    // Of the lights only the sun becomes an object; the others are skipped before anything is
    // created.
    if (element.kind == ElementKind::Light && element.light.type != LightKind::Sun) return;
    GameObject& go = scene.CreateGameObject(element.name, &root);
    go.SetTag(element.tag);
    go.SetLayer(element.layer);
    go.transform().SetLocalPosition(element.position);
    go.transform().SetLocalRotation(Quat::Euler(element.rotation));
    // The sun needs just its pose and light, so it leaves before scale, mesh and collider.
    if (element.kind == ElementKind::Light) return AddSun(go, environment, element);

    go.transform().SetLocalScale(element.size);
    const auto mesh = MeshFor(element);
    // Water takes the colour of the element's ordinary material and puts it into a water material.
    auto material = element.kind == ElementKind::Water
                        ? EnvironmentModels::Water(
                              EnvironmentModels::ForColour(environment, element.material)->color())
                        : EnvironmentModels::ForColour(environment, element.material);
    // Tree crowns trade the plain material for foliage of the same colour.
    if (element.model == "tree_crown")
        material = EnvironmentModels::Foliage(element.material, material->color());
    MeshRenderer& renderer = go.AddComponent<MeshRenderer>(mesh, material);
    renderer.castShadows = element.kind != ElementKind::Water;

    switch (element.collider) {
        case ColliderKind::None:
            break;
        case ColliderKind::Trigger:
            go.AddComponent<BoxCollider>().SetIsTrigger(true);
            // The river and every pool of the place are deep: falling in loses the mission.
            if (element.kind == ElementKind::Water) go.AddComponent<WaterLevelFail>();
            break;
        case ColliderKind::Static:
            if (CollidesAsMesh(element.kind)) {
                // The mesh is passed in its own units; the element's size is on the object's
                // scale.
                AddMeshCollider(go, *mesh);
            } else {
                go.AddComponent<BoxCollider>();
            }
            break;
    }
}

void AppendTriangles(NavMeshBuildInput& input, const Mesh& mesh, const glm::mat4& toWorld) {
    // Must be read before the new vertices go in. With 8 vertices already present, index 2 of this
    // mesh becomes 10.
    const int first = static_cast<int>(input.vertices.size());
    for (const glm::vec3& v : mesh.vertices)
        input.vertices.push_back(glm::vec3(toWorld * glm::vec4(v, 1)));
    for (uint32_t index : mesh.indices) input.indices.push_back(first + static_cast<int>(index));
}
}  // namespace

void EnvironmentBuilder::RegisterTemplate() {
    // The catalog is looked up when the template is used, not when it is registered.
    Templates::Register(kTemplateName, [](Scene& scene) -> GameObject& {
        return Build(scene, MissionContent::Catalog().environment());
    });
}

GameObject& EnvironmentBuilder::Build(Scene& scene, const EnvironmentData& environment) {
    GameObject& root =
        scene.CreateGameObject(environment.name.empty() ? "Enviroment" : environment.name);
    root.SetTag("scene");
    for (const EnvironmentElement& element : environment.elements)
        AddElement(scene, root.transform(), environment, element);
    // Runs after the loop because it works on the finished tree under the root.
    EnvironmentModels::SwayFoliage(root);
    return root;
}

// Position and rotation are those of the environment's root, so the input matches a copy placed
// there.
NavMeshBuildInput EnvironmentBuilder::NavInput(const EnvironmentData& environment,
                                               const glm::vec3& position,
                                               const glm::quat& rotation) {
    NavMeshBuildInput input;
    input.cacheName = "GamePlay";
    for (const EnvironmentElement& element : environment.elements) {
        // Elements without a collider and triggers are left out, as they do not block movement.
        // Lights are excluded too, whatever collider they name, because Build gives them none.
        if (element.collider != ColliderKind::Static || element.kind == ElementKind::Light)
            continue;
        const glm::quat turn = rotation * Quat::Euler(element.rotation);
        // The offset turns with the root before it is moved: with the root at (10, 0, 0) and a
        // quarter turn taking +X to -Z, an element at (1, 0, 0) ends up at (10, 0, -1).
        const glm::vec3 centre = position + rotation * element.position;
        if (CollidesAsMesh(element.kind)) {
            // Read from right to left: scale, turn, then move. Another order would skew the shape
            // or swing it away from its place.
            const glm::mat4 toWorld = glm::translate(glm::mat4(1), centre) * glm::mat4_cast(turn) *
                                      glm::scale(glm::mat4(1), element.size);
            AppendTriangles(input, *MeshFor(element), toWorld);
        } else {
            // The box is given by half sizes, so a size of 4 reaches 2 to either side of the
            // centre.
            input.AddBox({centre, element.size * 0.5f, turn});
        }
    }
    return input;
}
