/*
 * Runs one ad at a time on a shared panel. Present stores the ad's timings and callback and fills
 * the widgets, Update advances the clock, and BtnClick handles the two controls. An ad that ends
 * by timeout or click goes through End, which hides the panel and reports the result once. Widget
 * pointers may be null, but without the panel itself no ad is accepted.
 */
#include "game/ads/AdCard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void AdCard::Awake() {
    gameObject().DontDestroyOnLoad();
    AdPresenter::Install(this);
    Show(card, false);
}

void AdCard::OnDestroy() {
    // Another presenter may have been installed since Awake; that one is left in place.
    if (AdPresenter::Current() == this) AdPresenter::Install(nullptr);
}

bool AdCard::Present(const AdCreative& ad, Done done) {
    // On refusal the callback is neither kept nor called, so the caller has to act on the false.
    if (showing_ || !card) return false;
    showing_ = true;
    kind_ = ad.kind;
    elapsed_ = 0.0f;
    closeDelay_ = ad.closeDelay;
    seconds_ = ad.seconds;
    done_ = std::move(done);
    ShowPicture(ad);
    if (title) title->text = ad.title;
    if (body) body->text = ad.body;
    const bool rewarded = kind_ == AdKind::Rewarded;
    Show(card, true);
    // An ad with no delay can be closed at once; otherwise Update reveals the control.
    Show(btnAdClose, !rewarded && closeDelay_ <= 0.0f);
    Show(btnAdSkip, rewarded);
    if (countdown) {
        Show(&countdown->gameObject(), rewarded);
        countdown->text = std::to_string(static_cast<int>(std::ceil(seconds_)));
    }
    return true;
}

void AdCard::ShowPicture(const AdCreative& ad) {
    if (!picture) return;
    picture->sprite = PictureOf(ad);
    picture->preserveAspect = true;
    picture->color = picture->sprite ? glm::vec4(1.0f)
                                     : glm::vec4(ad.colour[0], ad.colour[1], ad.colour[2], 1.0f);
}

std::shared_ptr<Sprite> AdCard::PictureOf(const AdCreative& ad) {
    if (ad.picture.empty() || !ad.pictureBytes) return nullptr;
    // A stored null is a hit too, which is what stops a damaged picture from being decoded again.
    if (const auto it = pictures_.find(ad.picture); it != pictures_.end()) return it->second;
    const std::string& bytes = *ad.pictureBytes;
    // Decode logs the one line a damaged picture gets.
    std::shared_ptr<Texture> texture =
        Texture::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                        "ad card picture " + ad.picture, kMaxPictureSide);
    std::shared_ptr<Sprite> sprite;
    if (texture) {
        texture->repeat = false;
        sprite = std::make_shared<Sprite>(std::move(texture));
    }
    // A handful of pictures per ad server; the map stays small for the whole run.
    pictures_[ad.picture] = sprite;
    return sprite;
}

void AdCard::Update() {
    if (!showing_) return;
    elapsed_ += Time::unscaledDeltaTime;
    if (kind_ == AdKind::Interstitial) {
        if (elapsed_ >= closeDelay_ && btnAdClose && !btnAdClose->activeSelf())
            Show(btnAdClose, true);
        return;
    }
    const float left = seconds_ - elapsed_;
    if (left <= 0.0f) {
        End(ShowResult::Finished);
        return;
    }
    // Rounded up, so 4.2 seconds left reads 5 and the last second reads 1; zero has already ended
    // the ad.
    if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
}

void AdCard::BtnClick(const std::string& name) {
    if (!showing_) return;
    // The delay is tested here as well, since a click arrives by name and does not prove the
    // control was visible.
    if (name == "btnAdClose" && kind_ == AdKind::Interstitial && elapsed_ >= closeDelay_) {
        End(ShowResult::Finished);
    } else if (name == "btnAdSkip" && kind_ == AdKind::Rewarded) {
        End(ShowResult::Skipped);
    }
}

void AdCard::End(ShowResult result) {
    showing_ = false;
    Show(card, false);
    // The callback is moved out and the state cleared before it runs, so it may call Present for
    // another ad without overwriting itself.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}
