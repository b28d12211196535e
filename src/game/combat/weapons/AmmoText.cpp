/*
 * Turns the counts written into its fields into the label's text, comparing them with the last
 * drawn values to skip unchanged frames.
 */
#include "game/combat/weapons/AmmoText.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

std::string AmmoText::Format(int magazine, int reserve, bool showMags) {
    return showMags ? fmt::format("Ammo : {} / {}", magazine, reserve)
                    : fmt::format("Ammo : {}", reserve);
}

void AmmoText::Start() {
    if (!text) text = GetComponent<Text>();
}

void AmmoText::Update() {
    if (ammoGui == oldAmmo && ammoGui2 == oldAmmo2 && showMags == oldShowMags) return;
    oldAmmo = ammoGui;
    oldAmmo2 = ammoGui2;
    oldShowMags = showMags;
    if (!text) return;
    text->text = Format(ammoGui, ammoGui2, showMags);
    // The colour is applied only along with new text, so a changed textColor shows at the next
    // count change.
    text->color = textColor;
}
