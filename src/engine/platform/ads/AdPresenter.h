#pragma once
// Whatever puts an ad on the screen: the game installs one (its full-screen ad card). The
// providers hand it the ad and hear how it ended. With none installed, or one already showing an
// ad, a show fails.
#include <functional>

#include "engine/platform/ads/AdCreative.h"

class AdPresenter {
  public:
    using Done = std::function<void(ShowResult)>;
    virtual ~AdPresenter() = default;

    // Starts showing `ad`; done runs once when it ends. False when it cannot show one now.
    virtual bool Present(const AdCreative& ad, Done done) = 0;
    virtual bool showing() const = 0;

    static void Install(AdPresenter* presenter);  // null: none
    static AdPresenter* Current();
};
