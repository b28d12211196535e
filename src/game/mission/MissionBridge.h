#pragma once
// The mission's calls into the player rig, the weapons, the touch kit and physics, in one place.
// Each call skips its step when that piece is missing from the scene (a missing optional piece
// never stops the mission's rules).
class Animator;
class FPSPlayer;
class GameObject;
class InputControl;
class PlayerWeapons;
class Scene;
class TouchController;

class MissionBridge {
  public:
    static PlayerWeapons* FindWeapons(Scene& scene);
    static InputControl* FindInput(Scene& scene);
    static FPSPlayer* FindVitals(GameObject& player);

    static float HitPoints(const FPSPlayer* player);  // 0 without a player
    static void Heal(FPSPlayer* player, float amount);
    static bool HealthKitPressed(const InputControl* input);  // the health control, this frame

    static void StartPlantingAnimation(PlayerWeapons* weapons);  // "Start" on the charge hands
    static void DrawCharge(PlayerWeapons* weapons);              // put the gun away for the charge
    static void PutChargeAway(PlayerWeapons* weapons);           // and take the gun up again

    // Movement stick 0 and touch zones 1 to 6: shown and delivering input, or hidden and quiet.
    static void SetPlantingControls(TouchController* controls, bool on);

    static Animator* PlantingHands(const PlayerWeapons* weapons);  // null without the charge

    // Metres of free space straight above the player's body, at most upTo.
    static float ClearanceAbove(GameObject& player, float upTo);

    // A demolition wall at its blast: every physics body under root stops being held and moves
    // under physics, and the wall's navmesh cut is removed.
    static void OpenWall(GameObject& root);

    static void OpenAppDetailsPage();
};
