/*
 * Draws the fade from a coroutine, one opacity per frame, and reloads the active scene once a
 * fade-out is complete.
 */
#include "game/combat/player/LevelLoadFade.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenFade.h"

void LevelLoadFade::FadeAndLoadLevel(const glm::vec4& color, float seconds, bool fadeIn) {
    StartCoroutine("Fade", Fade(color, seconds, fadeIn));
}

Sequence LevelLoadFade::Fade(glm::vec4 color, float seconds, bool fadeIn) {
    float t = 0.0f;
    for (;;) {
        // Zero seconds counts as finished at once, which also avoids dividing by zero. At 0.5 s of
        // 2 s, k is 0.25, so a fade-in shows opacity 0.75.
        const float k = seconds > 0.0f ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
        alpha = fadeIn ? 1.0f - k : k;
        ScreenFade::SetColor({color.r, color.g, color.b, color.a * alpha});
        if (k >= 1.0f) break;
        co_await NextFrame{};
        t += Time::unscaledDeltaTime;
    }
    if (!fadeIn) SceneManager::Get().ReloadActive();
}

void LevelLoadFade::OnDisable() {
    // A fade stopped half-way must not leave the picture covered.
    if (alpha > 0.0f && alpha < 1.0f) ScreenFade::SetColor(glm::vec4(0.0f));
}
