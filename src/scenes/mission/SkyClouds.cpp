/*
 * Builds cloud shapes from stretched spheres and sets up the layer they drift in. Build registers
 * each look as a template once, then gives the layer's EnvironmentScript the list of names, so the
 * clouds themselves are made later from those templates. The puffs share one mesh and one material
 * across scenes.
 */
#include "scenes/mission/SkyClouds.h"

#include <fmt/format.h>

#include <memory>
#include <random>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/CloudScript.h"
#include "game/mission/EnvironmentScript.h"

namespace {
constexpr int kLooks = EnvironmentScript::kClouds;

std::string LookName(int i) {
    return fmt::format("Ambient/cloud/{}", i);
}

// Made on first use and kept for the whole run. Changing it changes the clouds of both looks and
// layers together.
const std::shared_ptr<Material>& CloudMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("cloud", glm::vec4(0.96f, 0.97f, 1.0f, 0.92f));
        mat->SetTransparent(true);
        mat->SetColor("_EmissionColor", {0.55f, 0.56f, 0.6f, 1.0f});  // lit from within: sky white
        return mat;
    }();
    return m;
}

// A cloud: three to six flattened puffs along x, larger in the middle; each look its own seed.
GameObject& Cloud(Scene& scene, int look) {
    static const std::shared_ptr<Mesh> puff = Mesh::Sphere(0.5f, 12, 8);
    GameObject& root = scene.CreateGameObject(LookName(look));
    // A fixed seed per look, 7936 for look 1, gives the same shape each time it is built. The
    // order of the draws below matters too: one more draw would reshape the looks.
    std::mt19937 rng(static_cast<unsigned>(look) * 7919u + 17u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // Looks 0 to 5 get 3, 4, 5, 6, 3 and 4 puffs.
    const int puffs = 3 + look % 4;
    for (int i = 0; i < puffs; ++i) {
        // Runs from -0.5 to 0.5 along the cloud. With three puffs it is -0.5, 0 and 0.5, which
        // gives base sizes of 1, 1.8 and 1 and x positions of -1.2, 0 and 1.2.
        const float t = puffs > 1 ? static_cast<float>(i) / (puffs - 1) - 0.5f : 0.0f;
        const float size = 1.0f + 0.8f * (1.0f - 2.0f * std::abs(t)) + 0.3f * u(rng);
        GameObject& p = scene.CreateGameObject("Puff", &root.transform());
        p.transform().SetLocalPosition({t * puffs * 0.8f, 0.15f * u(rng), 0.3f * (u(rng) - 0.5f)});
        p.transform().SetLocalScale({size * 1.3f, size * 0.55f, size});
        p.AddComponent<MeshRenderer>(puff, CloudMaterial()).castShadows = false;
    }
    root.AddComponent<CloudScript>();
    return root;
}
}  // namespace

GameObject& SkyClouds::Build(Scene& scene, Transform* parent, const glm::vec3& position,
                             float scale, const glm::quat& rotation) {
    // Templates outlast a scene, so a second layer finds the looks already there and does not
    // register them again.
    for (int i = 0; i < kLooks; ++i)
        if (!Templates::Has(LookName(i)))
            Templates::Register(LookName(i), [i](Scene& s) -> GameObject& { return Cloud(s, i); });
    Console::Get().RegisterVar("clouds.count",
                               [] { return std::to_string(EnvironmentScript::LiveClouds()); });
    GameObject& layer = scene.CreateGameObject("Clouds", parent);
    layer.transform().SetPositionAndRotation(position, rotation);
    layer.transform().SetLocalScale(glm::vec3(scale));
    EnvironmentScript& source = layer.AddComponent<EnvironmentScript>();
    for (int i = 0; i < kLooks; ++i) source.clouds.push_back(LookName(i));
    return layer;
}
