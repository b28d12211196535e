/*
 * Redraws the text and its tint only when the meter value differs from the one last handled.
 */
#include "game/combat/player/MeterText.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"

glm::vec4 MeterText::ColorFor(float value, const glm::vec4& lowColor) {
    if (value > 85.0f) return {1.0f, 0.0f, 0.0f, 1.0f};
    if (value > 65.0f) return {1.0f, 0.92f, 0.016f, 1.0f};
    return lowColor;
}

void MeterText::Awake() {
    if (!meterText) meterText = GetComponent<Text>();
}

void MeterText::Update() {
    // A changed textColor alone is not drawn until the value changes too; the odd starting value
    // lets the first real reading through.
    if (meterGui == oldMeterGui) return;
    oldMeterGui = meterGui;
    if (!meterText) return;
    meterText->text = fmt::format("{}", static_cast<int>(meterGui));
    meterText->color = ColorFor(meterGui, textColor);
}
