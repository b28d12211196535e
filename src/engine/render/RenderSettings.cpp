/*
 * Puts every static look value back to the number its declaration starts with; keep both lists
 * equal.
 */
#include "engine/render/RenderSettings.h"

void RenderSettings::Reset() {
    ambientLight = {0.38f, 0.40f, 0.45f};
    fog = false;
    fogColor = {0.62f, 0.68f, 0.74f};
    fogStartDistance = 30.0f;
    fogEndDistance = 200.0f;
    skyTopColor = {0.24f, 0.45f, 0.78f};
    skyHorizonColor = {0.70f, 0.80f, 0.90f};
    skyGroundColor = {0.42f, 0.40f, 0.38f};
}
