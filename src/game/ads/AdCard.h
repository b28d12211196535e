#pragma once
// The full-screen ad card every provider shows its ads on, on a canvas above everything that
// survives scene loads. An interstitial shows its close control (btnAdClose) after the ad's
// delay; closing it finishes the ad. A rewarded video counts down (unscaled time, so a paused
// game still plays it) and finishes by itself; its skip control (btnAdSkip) ends it early,
// skipped. The ad's picture fills the picture frame; an ad without one, or whose picture cannot
// be decoded (one log line per picture), shows its colour there instead. The card is the game's
// AdPresenter.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/ads/AdPresenter.h"

class Button;
class GameObject;
class Image;
class Sprite;
class Text;

class AdCard : public Component, public AdPresenter {
  public:
    GameObject* card = nullptr;  // the full-screen panel, shown while an ad plays
    Image* picture = nullptr;    // the ad's picture, or its colour
    Text* title = nullptr;
    Text* body = nullptr;
    Text* countdown = nullptr;  // rewarded: whole seconds left
    GameObject* btnAdClose = nullptr;
    GameObject* btnAdSkip = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool Present(const AdCreative& ad, Done done) override;
    bool showing() const override { return showing_; }

    void BtnClick(const std::string& name);

    static constexpr int kMaxPictureSide = 1024;  // pixels; a card picture is 384 x 152

  private:
    void End(ShowResult result);
    void ShowPicture(const AdCreative& ad);
    std::shared_ptr<Sprite> PictureOf(const AdCreative& ad);

    bool showing_ = false;
    AdKind kind_ = AdKind::Interstitial;
    float elapsed_ = 0.0f;  // unscaled seconds on screen
    float closeDelay_ = 0.0f;
    float seconds_ = 0.0f;
    Done done_;
    // Decoded pictures by their path on the ad server; null for one that could not be decoded,
    // so it is reported once and not decoded again.
    std::map<std::string, std::shared_ptr<Sprite>> pictures_;
};
