#pragma once
// Shows one app of the publisher, picked at random from a descriptor downloaded from the makers'
// server: its icon, its title, and PLAY / OK buttons that open its store page. The descriptor
// and the icons are cached in the data folder, so the panel works offline after one download;
// a descriptor with a higher version replaces the cache (see SelfCrossPromoUtils).
//
// Every download is a request through Http whose reply arrives in a later frame; the sequences
// below go on from those replies, one request at a time. All file writes and panel changes
// happen on the game thread.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/platform/StoreLinks.h"
#include "game/promo/CrossPromoDescriptor.h"

class Button;
class GameObject;
class Image;
class JsonReport;
class Text;
struct HttpResponse;

class SelfCrossPromotionHandler : public Component {
  public:
    static constexpr std::size_t kMaxDescriptorBytes = 256u << 10;

    std::string configFileUrl;
    float timeoutSeconds = 10.0f;  // each download, whole
    bool logOn = true;
    GameObject* panel = nullptr;  // the card around the icon and buttons; hidden when empty
    Image* PromoImage = nullptr;
    Text* TitleText = nullptr;  // the promoted app's title
    Button* PlayBtn = nullptr;
    Button* OkBtn = nullptr;
    StoreSettings store;  // the store's host and this game's own application id

    std::optional<CrossPromoDescriptor> _currentDesc;
    int randomNumberofApps = -1;
    std::string id;
    // A descriptor download has been started in this run (one per process).
    static inline bool _updatesChecked = false;

    void Start() override;
    void OnDestroy() override;

    void checkForUpdates();
    void loadConfig();
    // The descriptor in text, or none (logged) when it does not parse. source names the text in
    // log lines. Items whose Id or IconUrl is refused are left out (logged).
    static std::optional<CrossPromoDescriptor> parseResponse(std::string_view json,
                                                             const std::string& source);
    static std::optional<AppItem> parseItem(const nlohmann::json& node, const std::string& path,
                                            JsonReport& report);

    bool busy() const { return busy_; }  // a sequence is waiting for a download
    bool shown() const;                  // the panel shows an icon
    // The address the next download goes to: the console's override, else configFileUrl.
    std::string descriptorUrl() const;

  private:
    void OnDescriptor(const HttpResponse& response);
    void Refresh(const std::string& text);
    void UpdateDisplay(bool forceReplace);
    void FetchIconsFrom(int index);
    void OnIcon(int index, const HttpResponse& response);
    void ShowPick();
    void ShowItem(const AppItem& item);
    void SetClickAction(const std::string& storeId);
    void HidePanel(const std::string& why);
    void Finish();

    bool busy_ = false;
    bool forceReplace_ = false;
    bool cacheUnreadable_ = false;  // a cached descriptor file exists but did not parse
    std::uint64_t request_ = 0;     // the download in flight, 0 when none
};
