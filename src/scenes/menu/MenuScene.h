#pragma once
// The menu scene "FPS_Menu": the main menu, gun store, level map and briefing, settings, free
// coins and quit confirmation over a 3D backdrop of the mission environment.
class Scene;

void BuildMenuScene(Scene& scene);
