/*
 * Both calls only log the placement asked for; the result handler is unnamed because it is not
 * called.
 */
#include "game/ads/StandInVideoProvider.h"

#include "engine/core/Log.h"

bool StandInVideoProvider::IsReady(std::string_view placement) const {
    Log::Debug("rewarded video '{}': no video ready", placement);
    return false;
}

void StandInVideoProvider::Show(std::string_view placement, ResultHandler) {
    Log::Debug("rewarded video '{}': no video ready", placement);
}
