#include "game/mission/WarnigController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/mission/HudText.h"
#include "game/mission/MissionBridge.h"
#include "game/state/GlobalConstant.h"

void WarnigController::Update() {
    // Without the player's vitals there is nobody to judge; a missing player is not a death.
    if (fpsPlayer) {
        const float hitPoints = MissionBridge::HitPoints(fpsPlayer);
        if (hitPoints < kDeadBelow) GlobalConstant::isGameOver = true;
        if (wariningPannel) wariningPannel->SetActive(hitPoints <= kWarningAtOrBelow);
    }

    const int kills = GlobalConstant::totalKill;
    if (kills > tempCount && kills > 0) {
        tempCount = kills;
        if (killPannel) killPannel->SetActive(true);
        HudText::Set(killCountText, std::to_string(kills));
    }
}
