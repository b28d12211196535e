#pragma once
// The main menu of the menu scene: its buttons open the other panels (gun store, settings, free
// coins, quit confirmation), the rating and more-apps links go to the app store, the volume
// slider is heard live and saved only by "btnBackMenu", and the coin balance is shown every
// frame. Every handled press plays the click sound after its effect.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/StoreLinks.h"

class ApplicationManager;
class GameObject;
class Image;
class Slider;
class SoundManager;
class Sprite;
class Store;
class Text;

class MainMenu_FPS : public Component {
  public:
    GameObject* weaponPannel = nullptr;      // the gun store panel
    GameObject* settingPannel = nullptr;     // the settings panel
    GameObject* firstMenu = nullptr;         // the main menu's own buttons
    GameObject* watchVideoPannel = nullptr;  // the free-coins panel
    GameObject* quitPannel = nullptr;        // the quit confirmation
    Store* store = nullptr;
    Slider* soundSlider = nullptr;  // 0..1; its value is the global volume
    SoundManager* soundManager = nullptr;
    std::shared_ptr<Sprite> menusprite;                // background picture while the store is open
    Text* textCoin = nullptr;                          // the coin balance
    Image* bg = nullptr;                               // the menu scene's background picture
    ApplicationManager* applicationManager = nullptr;  // ends the application ("btnYes")
    StoreSettings storeLinks;                          // host, application id, publisher name

    void Start() override;
    void Update() override;

    // The handler of every main-menu button, by the pressed button's name; other names do
    // nothing and play no sound.
    void BtnClick(const std::string& name);

  private:
    void Play();
    void OpenSettings();
    void RateUs();
    void More();
    void FreeCoins();
    void AskQuit();
    void CancelQuit();
    void Quit();
    void BackMenu();
};
