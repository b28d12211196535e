#pragma once
// What the menu's panel builders share while the scene is built: the screens (made first, so
// each builder can wire buttons to the others), the content they show and the components they
// hand to each other.
#include <glm/gtc/quaternion.hpp>

#include "game/menu/StoreCatalog.h"
#include "game/mission/content/LevelCatalog.h"

class GameObject;
class Image;
class MainMenu_FPS;
class Scene;
class Slider;
class SoundManager;
class Store;
class Transform;

struct MenuParts {
    Scene& scene;
    Transform& canvas;
    SoundManager& sound;
    const LevelCatalog& levels;
    const StoreCatalog& guns;

    glm::quat sun{1.0f, 0.0f, 0.0f, 0.0f};  // the sun's pose: it shines along its forward axis
    Image* background = nullptr;            // behind every panel
    GameObject* firstMenu = nullptr;
    GameObject* weaponPannel = nullptr;
    GameObject* levelSelection = nullptr;
    GameObject* missionObjective = nullptr;
    GameObject* settingPannel = nullptr;
    GameObject* watchVideoPannel = nullptr;
    GameObject* quitPannel = nullptr;
    GameObject* loadingScreen = nullptr;

    MainMenu_FPS* menu = nullptr;
    Store* store = nullptr;
    Slider* soundSlider = nullptr;
};
