/*
 * Connects pick-ups to the use message and handles the sound and removal of an item once it is
 * used.
 */
#include "game/combat/player/PickupMessage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace PickupMessage {
void Listen(Component& pickup, std::function<void(GameObject& user)> onPickUp) {
    // Only an untagged object is retagged, so a tag chosen in the scene stays.
    if (pickup.CompareTag("Untagged")) pickup.gameObject().SetTag("Usable");
    // The handler holds the pick-up by reference and its own copy of the callback.
    pickup.Receive("PickUpItem", [&pickup, onPickUp](const MessageArg& arg) {
        GameObject* const* user = std::any_cast<GameObject*>(&arg);
        if (!user || !*user) {
            Log::Debug("'{}': PickUpItem without the player's object; ignored", pickup.name());
            return;
        }
        onPickUp(**user);
    });
}

void Consume(Component& item, const AudioClipPtr& sound, bool remove) {
    // The position is read before the item is destroyed.
    if (sound) AudioSource::PlayClipAtPoint(sound, item.transform().position());
    if (remove) item.scene().Destroy(item.gameObject());
}
}  // namespace PickupMessage
