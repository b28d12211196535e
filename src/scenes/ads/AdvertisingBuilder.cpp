/*
 * Sets up the advertising objects in the persistent scene and wires the ad card's widgets to its
 * AdCard component. BuildAdvertising may be called by every scene's builder: the network probe and
 * configuration fetch run each time, but the objects are made only while no Data_ZK exists.
 * Configuration flows from NetSettings into AdsIds_ZK, and clicks flow from the card's buttons to
 * AdCard::BtnClick.
 */
#include "scenes/ads/AdvertisingBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/NetSettings.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/AdCard.h"
#include "game/ads/AdsIds_ZK.h"
#include "game/ads/Data_ZK.h"
#include "game/ads/EventNetworkListener.h"

namespace {
constexpr int kCardSortOrder = 1000;  // above every screen of the game

// Copies the settings into the component's fields; it has to run inside the batch, before the
// component wakes and reads them.
void Configure(AdsIds_ZK& ids, const NetSettings& s) {
    ids.bannerPosition = s.bannerPosition;
    ids.bannerSize = s.bannerSize;
    ids.locationAppId = s.Id("locationAppId");
    ids.locationAppSignature = s.Id("locationAppSignature");
    ids.adAppId = s.Id("adAppId");
    ids.requestBannerId = s.Id("requestBannerId");
    ids.requestInterstitialId = s.Id("requestInterstitialId");
    ids.eventSdkKey = s.Id("eventSdkKey");
    ids.placementAppId = s.Id("placementAppId");
}

void BuildCard(Scene& scene) {
    Canvas& canvas = UiFactory::CreateCanvas(scene, "AdCanvas", kCardSortOrder);
    AdCard& card = canvas.gameObject().AddComponent<AdCard>();
    // Holds the card by reference, which works because the card's component sits on the canvas
    // that also owns both buttons. The two share this handler, and the name passed in tells them
    // apart.
    auto click = [&card](const std::string& name) { card.BtnClick(name); };

    RectTransform& panel =
        UiFactory::CreatePanel(canvas.transform(), "AdCard", {0.02f, 0.02f, 0.04f, 0.97f});
    Transform& p = panel.transform();
    card.card = &panel.gameObject();
    card.picture = &UiFactory::CreateImage(p, "AdPicture", {Anchor::Center, {0, -90}, {760, 300}});
    UiFactory::CreateText(p, "AdBadge", {Anchor::TopLeft, {24, 20}, {90, 36}}, "AD", 24.0f,
                          TextAnchor::MiddleLeft)
        .color = {1.0f, 0.82f, 0.25f, 1.0f};
    // Title, body and countdown start blank; the card gets pointers to them so it can fill them
    // for each ad.
    card.title =
        &UiFactory::CreateText(p, "AdTitle", {Anchor::Center, {0, 100}, {1000, 60}}, "", 44.0f);
    card.body =
        &UiFactory::CreateText(p, "AdBody", {Anchor::Center, {0, 170}, {1000, 70}}, "", 26.0f);
    card.countdown = &UiFactory::CreateText(p, "adCountdown",
                                            {Anchor::TopRight, {-150, 20}, {90, 50}}, "", 36.0f);
    Button& close =
        UiFactory::CreateButton(p, "btnAdClose", {Anchor::TopRight, {-24, 20}, {110, 56}}, "CLOSE",
                                {0.3f, 0.3f, 0.34f, 1.0f});
    close.onClickName = click;
    card.btnAdClose = &close.gameObject();
    Button& skip =
        UiFactory::CreateButton(p, "btnAdSkip", {Anchor::BottomRight, {-24, -24}, {160, 60}},
                                "SKIP", {0.3f, 0.3f, 0.34f, 1.0f});
    skip.onClickName = click;
    card.btnAdSkip = &skip.gameObject();
}
}  // namespace

void BuildAdvertising() {
    SceneManager& sm = SceneManager::Get();
    Reachability::Probe();
    RemoteConfig::Fetch();
    // Data_ZK marks the set-up as done. It lives in the persistent scene, so it is still found
    // after a scene change and no second card or listener is made.
    if (sm.FindObjectOfType<Data_ZK>(true)) return;

    Scene& scene = sm.Persistent();
    // Everything is wired before any of it wakes: the configuration reads its fields on waking.
    scene.BeginBatch();
    GameObject& root = scene.CreateGameObject("Advertising");
    // The settings are loaded only here, past the check above, so later calls don't read them
    // again.
    Configure(root.AddComponent<AdsIds_ZK>(), NetSettings::Load());
    root.AddComponent<Data_ZK>();
    scene.CreateGameObject("EventNetworkListener").AddComponent<EventNetworkListener>();
    BuildCard(scene);
    scene.EndBatch();
}
