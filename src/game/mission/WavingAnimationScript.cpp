/*
 * Each frame adds a random step to x and subtracts another from y in the material's wave vector,
 * scaled by w and the frame time.
 */
#include "game/mission/WavingAnimationScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/SceneryRandom.h"

void WavingAnimationScript::Update() {
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r || !r->sharedMaterial) return;
    Material& m = *r->sharedMaterial;
    glm::vec4 wave = m.GetVector("_WaveAndDistance");
    const float step = wave.w * 0.1f * Time::deltaTime;
    // Separate draws keep the two phases from moving in lockstep.
    wave.x += SceneryRandom::value() * step;
    wave.y -= SceneryRandom::value() * step;
    m.SetVector("_WaveAndDistance", wave);
}
