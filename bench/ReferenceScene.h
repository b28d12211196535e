/*
 * Fills a scene with a load worked out from loop indices alone, with no random numbers, so two
 * runs build the same layout. ReferenceScene has the signature that bench::StartOffscreen takes as
 * its build callback; a benchmark can also call it from its own builder and then add objects or
 * trim the smoke. Besides the objects in the scene it sets the global fog in RenderSettings.
 */
#pragma once
// The render benchmarks' reference load, the same in each so their figures compare: a fogged
// view over a 200 m ground with 1,000 boxes, 5 smoke systems of 1,000 particles and 200 ground
// decals, a sun and the main camera.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace bench {

inline constexpr int kReferenceBoxes = 1000;
inline constexpr int kReferenceSmokeSystems = 5;
inline constexpr int kReferenceSmokeParticles = 1000;  // each
inline constexpr int kReferenceDecals = 200;

// Builds the reference load into s.
inline void ReferenceScene(Scene& s) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 40;
    RenderSettings::fogEndDistance = 160;
    GameObject& cam = s.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 6, -18});
    cam.transform().LookAt({0, 0, 20});
    cam.AddComponent<Camera>().farClipPlane = 400;
    GameObject& sun = s.CreateGameObject("Sun");
    sun.transform().SetEulerAngles({45, 30, 0});
    sun.AddComponent<Light>();

    GameObject& ground = s.CreateGameObject("Ground");
    ground.AddComponent<MeshRenderer>(
        Mesh::Plane(200, 200, 1),
        std::make_shared<Material>("Ground", glm::vec4(0.45f, 0.5f, 0.4f, 1)));
    std::vector<std::shared_ptr<Material>> paints;
    for (const glm::vec4& c : {glm::vec4(0.7f, 0.3f, 0.2f, 1), glm::vec4(0.3f, 0.5f, 0.8f, 1),
                               glm::vec4(0.8f, 0.7f, 0.3f, 1), glm::vec4(0.5f, 0.5f, 0.5f, 1)})
        paints.push_back(std::make_shared<Material>("Crate", c));
    const auto box = Mesh::Box();
    // A grid of 40 columns, 2.5 m apart and centred on x = 0, with rows 3 m apart from z = 0. i /
    // 40 is an integer division, so the row steps only once per 40 boxes. Box 85 is column 5, row
    // 2: x = -36.25, y = 0.75, z = 6, turned 85 degrees.
    for (int i = 0; i < kReferenceBoxes; ++i) {
        GameObject& go = s.CreateGameObject("Box");
        go.transform().SetPosition(
            {(i % 40 - 19.5f) * 2.5f, 0.5f + (i % 3) * 0.25f, i / 40 * 3.0f});
        go.transform().SetEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
        // One mesh and four materials are shared by the boxes, not made per box.
        go.AddComponent<MeshRenderer>(box, paints[static_cast<size_t>(i % 4)]);
    }
    for (int p = 0; p < kReferenceSmokeSystems; ++p) {
        GameObject& go = s.CreateGameObject("Smoke");
        go.transform().SetPosition({(p - 2) * 6.0f, 0.5f, 6.0f + p * 3});
        go.transform().SetEulerAngles({-90, 0, 0});
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        ps.maxParticles = kReferenceSmokeParticles;
        ps.startLifetime = 2.0f;
        // Emission matches the cap: 1,000 particles over a 2 s life is 500 a second, so a system
        // that has run for its lifetime holds about its maximum.
        ps.emissionRate = kReferenceSmokeParticles / ps.startLifetime;
        ps.startSpeed = 2.0f;
        ps.startSize = 0.25f;
        ps.shapeAngle = 35;
        ps.colorOverLifetime = {{0, {1, 0.9f, 0.6f, 0.9f}}, {1, {0.4f, 0.4f, 0.4f, 0}}};
    }
    const auto hole = std::make_shared<Material>("Bullet Hole", glm::vec4(0.05f, 0.05f, 0.05f, 1));
    for (int d = 0; d < kReferenceDecals; ++d) {
        const glm::vec3 at{(d % 20 - 9.5f) * 1.2f, 0.0f, d / 20 * 1.5f - 4};
        // The very long visibleSeconds keeps the decals from timing out during a run, which would
        // lighten the load.
        Decal::Place(ground.transform(), at, {0, 1, 0}, 0.3f, hole, d * 7.0f).visibleSeconds = 1e9f;
    }
}

}  // namespace bench
