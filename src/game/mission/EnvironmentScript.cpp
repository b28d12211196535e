/*
 * Fills the cloud layer at the start and makes its replacements: Start calls CreateCloud kClouds
 * times, and later each leaving CloudScript calls it through the source pointer set here.
 */
#include "game/mission/EnvironmentScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "game/mission/CloudScript.h"
#include "game/mission/SceneryRandom.h"

void EnvironmentScript::Start() {
    if (clouds.size() < static_cast<size_t>(kClouds))
        Log::Error("EnvironmentScript '{}': {} cloud templates, {} expected; drawing from those",
                   name(), clouds.size(), kClouds);
    for (int i = 0; i < kClouds; ++i) CreateCloud();
}

void EnvironmentScript::CreateCloud() {
    if (clouds.empty()) return;
    // With 4 templates the pool is 4 and with 9 it is 6, so a short list still works.
    const int pool = std::min(static_cast<int>(clouds.size()), kClouds);
    const auto pick = static_cast<size_t>(SceneryRandom::Range(0, pool));
    const float y = SceneryRandom::Range(2.0f, 4.0f);
    GameObject* cloud = Templates::Instantiate(scene(), clouds[pick], glm::vec3(0.0f),
                                               Quat::identity, &transform());
    if (!cloud) return;
    // Set in local space after parenting, so the start x counts in layer units whatever the
    // layer's scale.
    cloud->transform().SetLocalPosition({kStartX, y, 0.0f});
    cloud->transform().SetLocalRotation(Quat::identity);
    // Without this link the cloud would have to search for a layer itself.
    if (auto* c = cloud->GetComponent<CloudScript>()) c->source = this;
}

int EnvironmentScript::LiveClouds() {
    return static_cast<int>(SceneManager::Get().FindObjectsOfType<CloudScript>().size());
}
