#pragma once
// Keeps a UI text in the current language: the text of `key` (with `english` as the last
// fallback), looked up again whenever the language changes.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class Text;

class LocalizedText : public Component {
  public:
    std::string key;
    std::string english;     // shown when no table has the key
    Text* target = nullptr;  // the Text on this object when not set

    // Adds one to the object of `text` and shows its text at once.
    static LocalizedText& Attach(Text& text, std::string key, std::string english = {});

    void OnEnable() override { Refresh(); }
    void Update() override;
    void Refresh();

  private:
    uint64_t shown_ = 0;  // Localization generation last shown
};
