/*
 * Sets the flash colour at once and lets a coroutine lower its alpha linearly.
 */
#include "game/combat/player/PainFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void PainFade::Awake() {
    if (!painImage) painImage = GetComponent<Image>();
}

void PainFade::FadeIn(const glm::vec4& color, float fadeLength) {
    // Without this, an older fade would keep writing its own alpha over the new one.
    StopCoroutine("Fade");
    StartCoroutine("Fade", Fade(color, fadeLength));
}

Sequence PainFade::Fade(glm::vec4 color, float fadeLength) {
    color.a = std::clamp(color.a, 0.0f, 1.0f);
    const float startAlpha = color.a;
    if (painImage) painImage->color = color;
    float clock = 0.0f;
    while (clock < 3.0f * fadeLength) {
        co_await NextFrame{};
        clock += 1.15f * Time::deltaTime;
        // With fadeLength 2 and start alpha 0.8, clock 1 gives 0.4 and clock 2 gives 0; later
        // steps are held at 0 by the max.
        const float alpha = fadeLength > 0.0f ? startAlpha * (1.0f - clock / fadeLength) : 0.0f;
        if (painImage) painImage->color.a = std::max(alpha, 0.0f);
    }
}
