/*
 * Turns the countdown and the two flags into localized text, skipping the work while neither has
 * changed since the last write.
 */
#include "game/combat/npc/WarmupText.h"

#include <fmt/format.h>

#include "engine/core/Maths.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

void WarmupText::Refresh() {
    // Packs the flags into 0 to 3 for the change test. oldState_ starts at -512, which no state
    // equals, so the first call always writes.
    const int state = (waveComplete ? 2 : 0) + (waveBegins ? 1 : 0);
    if (warmupGui == oldWarmupGui_ && state == oldState_) return;
    oldWarmupGui_ = warmupGui;
    oldState_ = state;
    const Localization& words = Localization::Get();
    if (waveComplete) {
        text = words.Text("wave.complete", "WAVE COMPLETE");
    } else if (waveBegins) {
        text = words.Text("wave.incoming", "INCOMING WAVE");
    } else {
        text = words.Text("wave.warmup", "Warmup Time : ") +
               std::to_string(Mathf::RoundToInt(warmupGui));
    }
    if (Text* widget = GetComponent<Text>()) widget->text = text;
}
