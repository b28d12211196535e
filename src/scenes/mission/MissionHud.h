#pragma once
// The mission's screen, laid out for a phone in landscape (1280x720 canvas units, scaled to the
// screen's height): the in-play HUD with kill and charge counters, grenades, health kits and the
// pause button; the on-screen controls; the demolition controls and countdown; the pause menu
// with the sensitivity slider; the failure and success panels (the success panel carries the
// reward counter and the rate link); the two video offers; the coin-chest splash; the
// low-health overlay and the kill notice; the automatic-fire switch; the keyboard's highlight
// for the panels (Esc pauses, resumes and declines an offer). Every panel button calls the
// controller's BtnClick with its own name.
class GamePlay;
class Scene;

class MissionHud {
  public:
    // Builds the canvas and sets every screen reference of `controller`.
    static void Build(Scene& scene, GamePlay& controller);
};
