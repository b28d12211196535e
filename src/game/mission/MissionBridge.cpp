#include "game/mission/MissionBridge.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/StoreLinks.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/TouchZone.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/weapons/PlayerWeapons.h"

namespace {
// The weapons take on the demolition charge over time; each call is made once the weapons offer
// the member it needs, and skipped (as a missing optional piece) until then.
template <typename Weapons>
void StartPlanting(Weapons* weapons) {
    if constexpr (requires { weapons->C4anim->SetBool("Start", true); }) {
        if (weapons && weapons->C4anim) weapons->C4anim->SetBool("Start", true);
    }
}

template <typename Weapons>
void ChargeOn(Weapons* weapons) {
    if constexpr (requires { weapons->C4On(); }) {
        if (weapons) weapons->C4On();
    }
}

template <typename Weapons>
void ChargeOff(Weapons* weapons) {
    if constexpr (requires { weapons->C4Off(); }) {
        if (weapons) weapons->C4Off();
    }
}

void Switch(TouchControl* control, bool on) {
    if (!control) return;
    control->SetHidden(!on);
    control->SetInputEnabled(on);
}
}  // namespace

PlayerWeapons* MissionBridge::FindWeapons(Scene& scene) {
    return scene.FindObjectOfType<PlayerWeapons>(true);
}

InputControl* MissionBridge::FindInput(Scene& scene) {
    return scene.FindObjectOfType<InputControl>(true);
}

FPSPlayer* MissionBridge::FindVitals(GameObject& player) {
    return player.GetComponentInChildren<FPSPlayer>(true);
}

float MissionBridge::HitPoints(const FPSPlayer* player) {
    return player ? player->hitPoints : 0.0f;
}

void MissionBridge::Heal(FPSPlayer* player, float amount) {
    if (player) player->HealPlayer(amount, false);
}

bool MissionBridge::HealthKitPressed(const InputControl* input) {
    return input && input->healthKitUse;
}

void MissionBridge::StartPlantingAnimation(PlayerWeapons* weapons) {
    StartPlanting(weapons);
}

void MissionBridge::DrawCharge(PlayerWeapons* weapons) {
    ChargeOn(weapons);
}

void MissionBridge::PutChargeAway(PlayerWeapons* weapons) {
    ChargeOff(weapons);
}

void MissionBridge::SetPlantingControls(TouchController* controls, bool on) {
    if (!controls) return;
    Switch(controls->GetStick(0), on);
    for (int zone = 1; zone <= 6; ++zone) Switch(controls->GetZone(zone), on);
}

void MissionBridge::ReleaseBodies(GameObject& root) {
    for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>(true))
        body->SetIsKinematic(false);
}

void MissionBridge::OpenAppDetailsPage() {
    const std::string url = StoreLinks::AppDetailsUrl(StoreLinks::Load());
    if (url.empty()) {
        Log::Error("RateUs: the store host or application id is not set in the settings");
        return;
    }
    LinkOpener::Open(url);
}
