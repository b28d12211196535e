#include "game/combat/npc/WaveText.h"

#include <fmt/format.h>

#if __has_include("engine/ui/Text.h")
#include "engine/ui/Text.h"
#endif

void WaveText::Refresh() {
    if (waveGui == oldWaveGui_ && waveGui2 == oldWaveGui2_) return;
    oldWaveGui_ = waveGui;
    oldWaveGui2_ = waveGui2;
    text = fmt::format("Wave {} - Remaining : {}", waveGui, waveGui2);
#if __has_include("engine/ui/Text.h")
    if (Text* widget = GetComponent<Text>()) {
        widget->text = text;
        widget->color = textColor;
    }
#endif
}
