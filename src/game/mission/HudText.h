#pragma once
// Null-safe writes to the mission's texts and slider: a widget the scene did not set is skipped.
#include <string>

class Slider;
class Text;
class TextMesh;

class HudText {
  public:
    static void Set(Text* text, const std::string& value);
    static std::string Get(const Text* text);  // empty without a text
    static void Set(TextMesh* text, const std::string& value);
    static std::string Get(const TextMesh* text);
    // A number as plain text: whole values without a decimal point ("15", "0"), others in the
    // shortest form that reads back ("2.5").
    static std::string Number(float value);

    static void SetSlider(Slider* slider, float value);
    static float SliderValue(const Slider* slider, float fallback = 0);
};
