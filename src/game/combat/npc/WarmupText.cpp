#include "game/combat/npc/WarmupText.h"

#include <fmt/format.h>

#include "engine/core/Maths.h"
#if __has_include("engine/ui/Text.h")
#include "engine/ui/Text.h"
#endif

void WarmupText::Refresh() {
    const int state = (waveComplete ? 2 : 0) + (waveBegins ? 1 : 0);
    if (warmupGui == oldWarmupGui_ && state == oldState_) return;
    oldWarmupGui_ = warmupGui;
    oldState_ = state;
    if (waveComplete) {
        text = "WAVE COMPLETE";
    } else if (waveBegins) {
        text = "INCOMING WAVE";
    } else {
        text = fmt::format("Warmup Time : {}", Mathf::RoundToInt(warmupGui));
    }
#if __has_include("engine/ui/Text.h")
    if (Text* widget = GetComponent<Text>()) widget->text = text;
#endif
}
