#pragma once
// The on-screen touch kit: sticks and touch zones, found by index (their order in the layout) or
// by name, each with its hide and input switches (TouchControl). Put it on a full-screen object
// under the HUD canvas and call Load: it builds one child per control.
//
// The phone layout (--touch, or a phone) shows the kit and takes touches; the desktop layout
// builds the same controls but keeps the kit hidden and muted, so game code that switches
// controls by index works the same on both while keyboard and mouse play.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

class TouchControl;
class TouchStick;
class TouchZone;
struct TouchLayout;

class TouchController : public Component {
  public:
    static constexpr const char* kDefaultLayout = "input/touch_layout.json";

    // Builds the controls from a layout file (relative paths are under data/) for the phone
    // layout when `phone`, else the desktop one. Replaces controls built before.
    void Load(const std::string& path, bool phone);
    void Load();  // the default file, phone layout when the game runs with --touch
    void Build(const TouchLayout& layout);

    int stickCount() const { return static_cast<int>(sticks_.size()); }
    int zoneCount() const { return static_cast<int>(zones_.size()); }
    TouchStick* GetStick(int index) const;  // null when out of range
    TouchStick* GetStick(std::string_view name) const;
    TouchZone* GetZone(int index) const;
    TouchZone* GetZone(std::string_view name) const;

    const std::string& layoutName() const { return layout_; }
    bool kitShown() const { return kitShown_; }
    bool kitInput() const { return kitInput_; }
    void SetKitShown(bool shown) { kitShown_ = shown; }
    void SetKitInput(bool input);

    // Controllers enabled on active objects: while one is, the game is being played.
    static const std::vector<TouchController*>& active();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void ReleaseAll();
    std::vector<TouchStick*> sticks_;  // children of this object, created by Build
    std::vector<TouchZone*> zones_;
    std::string layout_;
    bool kitShown_ = true;
    bool kitInput_ = true;
};
