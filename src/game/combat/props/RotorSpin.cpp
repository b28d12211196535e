/*
 * Adds a small yaw to the object's local rotation each frame, unless its renderer is disabled.
 */
#include "game/combat/props/RotorSpin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

void RotorSpin::Update() {
    // An object with no renderer at all keeps turning.
    if (const MeshRenderer* r = GetComponent<MeshRenderer>(); r && !r->enabled()) return;
    // At 900 degrees per second, a frame of 0.02 s turns it 18 degrees.
    transform().SetLocalRotation(transform().localRotation() *
                                 Quat::Euler(0.0f, degreesPerSecond * Time::deltaTime, 0.0f));
}
