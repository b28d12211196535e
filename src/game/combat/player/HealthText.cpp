/*
 * Copies changed health into the bar: 50 of 200 fills a quarter.
 */
#include "game/combat/player/HealthText.h"

#include "engine/ui/Image.h"

void HealthText::Update() {
    if (healthGui == oldHealthGui) return;
    if (healthImage && maximumHealth > 0.0f) healthImage->fillAmount = healthGui / maximumHealth;
    oldHealthGui = healthGui;
}
