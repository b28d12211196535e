/*
 * Connects the console to the promotion panel of the active scene: one command starts a download
 * and the promo variables report the panel's state. Register is the entry point and hands the
 * console callbacks that run later, on demand. They look the panel up through Handler on each call
 * and give a fallback when there is none.
 */
#include "game/promo/PromoCommands.h"

#include <string>

#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/SelfCrossPromotionHandler.h"

namespace {
// The pointer is not kept between calls, because the active scene and its panel can change. Null
// means no scene or no panel, so callers test it.
SelfCrossPromotionHandler* Handler() {
    Scene* scene = SceneManager::Get().active();
    return scene ? scene->FindObjectOfType<SelfCrossPromotionHandler>(true) : nullptr;
}

void Refresh(const Console::Args& a) {
    Console& c = Console::Get();
    if (a.size() != 1 || a[0] != "refresh") return c.Usage("promo");
    SelfCrossPromotionHandler* h = Handler();
    if (!h) return c.Print("promo refresh: no promotion panel in this scene");
    // Tested before checkForUpdates so that the command doesn't start a second download over a
    // running one.
    if (h->busy()) return c.Print("promo refresh: a download is already running");
    h->checkForUpdates();
    c.Print("promo refresh: downloading " + h->descriptorUrl());
}
}  // namespace

void PromoCommands::Register() {
    Console& c = Console::Get();
    c.Register("promo", "promo refresh", "downloads the promotion descriptor now", Refresh);
    c.RegisterVar(
        "promo.url",
        [] {
            // The console's address wins, then the panel's own, and without a panel the settings
            // files are read afresh on each query.
            if (!PromoSettings::UrlOverride().empty()) return PromoSettings::UrlOverride();
            SelfCrossPromotionHandler* h = Handler();
            return h ? h->configFileUrl : PromoSettings::Load().configFileUrl;
        },
        [](const std::string& url) { return PromoSettings::SetUrlOverride(url); });
    c.RegisterVar("promo.version", [] {
        SelfCrossPromotionHandler* h = Handler();
        // Reads none until the panel holds a descriptor.
        return h && h->_currentDesc ? std::to_string(h->_currentDesc->Version)
                                    : std::string("none");
    });
    c.RegisterVar("promo.count", [] {
        SelfCrossPromotionHandler* h = Handler();
        // Gives the count the descriptor states, not the length of its item list.
        return std::to_string(h && h->_currentDesc ? h->_currentDesc->AppsCount : 0);
    });
    c.RegisterVar("promo.id", [] {
        SelfCrossPromotionHandler* h = Handler();
        return h && !h->id.empty() ? h->id : std::string("none");
    });
    c.RegisterVar("promo.shown", [] {
        SelfCrossPromotionHandler* h = Handler();
        return std::string(h && h->shown() ? "true" : "false");
    });
}
