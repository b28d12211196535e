#pragma once
// The use ray's "PickUpItem" message: its argument is the player's object. Pick-ups listen
// through here so the argument is read in one place, and get the "Usable" tag the ray looks for.
#include <functional>

#include "engine/audio/AudioClip.h"

class Component;
class GameObject;

namespace PickupMessage {
void Listen(Component& pickup, std::function<void(GameObject& user)> onPickUp);
// A used item: its sound where it lay, and its removal when it goes with use.
void Consume(Component& item, const AudioClipPtr& sound, bool remove);
}  // namespace PickupMessage
