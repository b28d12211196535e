/*
 * Looks the key up again only when the Localization generation differs from the one last shown, so
 * a frame without a change costs one comparison.
 */
#include "game/menu/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

LocalizedText& LocalizedText::Attach(Text& text, std::string key, std::string english) {
    LocalizedText& l = text.gameObject().AddComponent<LocalizedText>();
    l.key = std::move(key);
    l.english = std::move(english);
    l.target = &text;
    // The component is added before its key is set, and Refresh does nothing with an empty key, so
    // the first text has to be fetched here.
    l.Refresh();
    return l;
}

void LocalizedText::Update() {
    if (shown_ != Localization::Get().generation()) Refresh();
}

void LocalizedText::Refresh() {
    Text* text = target ? target : GetComponent<Text>();
    if (!text || key.empty()) return;
    text->text = Localization::Get().Text(key, english);
    shown_ = Localization::Get().generation();
}
