/*
 * Turns key presses into clicks on the mission's on-screen buttons. Each frame Update handles the
 * pause key, then the planting keys, then switches the menu keyboard to match whether a panel is
 * open. Actions go through GamePlay::BtnClick by button name, so keys and touches share one path.
 */
#include "game/mission/MissionKeys.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/MenuKeyboard.h"
#include "game/mission/GamePlay.h"

namespace {
bool Shown(const GameObject* panel) {
    return panel && panel->activeInHierarchy();
}
}  // namespace

bool MissionKeys::PanelOpen() const {
    const GamePlay& gp = *controller;
    return Shown(gp.pauseMenu) || Shown(gp.gameOver) || Shown(gp.gameSuccess) ||
           Shown(gp.recoverHealthPannel) || Shown(gp.recoverGarnadePannel);
}

void MissionKeys::Update() {
    if (!controller) return;
    if (Input::GetButtonDown("Pause")) {
        GamePlay& gp = *controller;
        // One press does one thing: resume comes first, then declining an offer. Pausing needs the
        // play screen shown and no result panel.
        if (Shown(gp.pauseMenu)) {
            gp.BtnClick("btnResume");
        } else if (Shown(gp.recoverHealthPannel) || Shown(gp.recoverGarnadePannel)) {
            gp.BtnClick("btnNotNow");
        } else if (!Shown(gp.gameOver) && !Shown(gp.gameSuccess) && Shown(gp.gameOn)) {
            gp.BtnClick("btnPasue");
        }
    }
    PlantingKeys();
    if (!menuKeys) return;
    const bool open = PanelOpen();
    // Acts only when the state changes. On closing, the highlight is hidden too, so it does not
    // linger over play.
    if (menuKeys->enabled() != open) {
        menuKeys->SetEnabled(open);
        if (!open && menuKeys->highlight) menuKeys->highlight->gameObject().SetActive(false);
    }
}

// The demolition controls answer their keys only while they are on screen, as a touch would.
void MissionKeys::PlantingKeys() {
    GamePlay& gp = *controller;
    if (PanelOpen()) return;
    if (Input::GetButtonDown("Plant Charge") && Shown(gp.c4ReadyBtn)) {
        gp.BtnClick("btnC4Ready");
    } else if (Input::GetButtonDown("Leave Planting") && Shown(gp.btnChangeToGunControll)) {
        gp.BtnClick("btnChangeToGunControll");
    }
}
