/*
 * Formats the wave number and the remaining count into one localized line whenever either differs
 * from the last one written.
 */
#include "game/combat/npc/WaveText.h"

#include <fmt/format.h>

#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

void WaveText::Refresh() {
    if (waveGui == oldWaveGui_ && waveGui2 == oldWaveGui2_) return;
    oldWaveGui_ = waveGui;
    oldWaveGui2_ = waveGui2;
    const Localization& words = Localization::Get();
    text = fmt::format("{} {} - {}{}", words.Text("wave.wave", "Wave"), waveGui,
                       words.Text("wave.remaining", "Remaining : "), waveGui2);
    // The colour goes out only along with new text, so changing textColor alone shows at the next
    // count change.
    if (Text* widget = GetComponent<Text>()) {
        widget->text = text;
        widget->color = textColor;
    }
}
