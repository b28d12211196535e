#include "game/combat/weapons/Ironsights.h"
