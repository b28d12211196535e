/*
 * Waits out the stay time in game seconds from Start, then destroys the body.
 */
#include "game/combat/npc/RemoveBody.h"

#include "engine/core/Templates.h"
#include "engine/core/Time.h"

void RemoveBody::Start() {
    startTime = static_cast<float>(Time::time);
}

void RemoveBody::FixedUpdate() {
    if (static_cast<float>(Time::time) <= startTime + bodyStayTime) return;
    if (GunPickup) {
        // Unparented first, or the gun would be destroyed along with the body it hangs from.
        GunPickup->transform().SetParent(nullptr);
        GunPickup = nullptr;
    }
    Destroy(gameObject());
}
