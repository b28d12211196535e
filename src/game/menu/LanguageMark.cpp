/*
 * Compares the language names every frame, so the mark needs no notice of a change.
 */
#include "game/menu/LanguageMark.h"

#include "engine/platform/Localization.h"
#include "engine/ui/Image.h"
#include "game/menu/Setting.h"

void LanguageMark::Update() {
    if (!face) return;
    face->color =
        Localization::Get().language() == Setting::LanguageName(language) ? current : other;
}
