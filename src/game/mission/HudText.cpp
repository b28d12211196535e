/*
 * Reads and writes widgets through plain pointers, turning a null one into a skipped write, an
 * empty string or the caller's fallback, so callers need no checks of their own.
 */
#include "game/mission/HudText.h"

#include <fmt/format.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

void HudText::Set(Text* text, const std::string& value) {
    if (text) text->text = value;
}

std::string HudText::Get(const Text* text) {
    return text ? text->text : std::string();
}

void HudText::Set(TextMesh* text, const std::string& value) {
    if (text) text->text = value;
}

std::string HudText::Get(const TextMesh* text) {
    return text ? text->text : std::string();
}

std::string HudText::Number(float value) {
    return fmt::format("{}", value);
}

void HudText::SetSlider(Slider* slider, float value) {
    if (slider) slider->SetValue(value);
}

float HudText::SliderValue(const Slider* slider, float fallback) {
    // The fallback stands in only for a null slider; a slider resting at 0 still returns 0.
    return slider ? slider->value() : fallback;
}
