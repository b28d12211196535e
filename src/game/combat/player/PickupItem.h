#pragma once
// An item the use ray takes, for the crosshair's pick-up picture: pick-ups that live above the
// player (the weapons' rounds) derive from it so the player's crosshair knows them.
#include "engine/core/Component.h"

class PickupItem : public Component {};
