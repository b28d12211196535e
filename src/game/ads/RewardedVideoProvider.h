#pragma once
// Where a rewarded-video request goes. Two networks are asked in a fixed order: the placement
// network (its "rewardedVideo" placement reports a result through a callback) and the
// event-reporting network (its reward arrives later through that network's own listener). Until
// real providers are installed both are stand-ins that never have a video ready, so offers can
// only be declined.
//
// Game-loop thread only. Results are delivered between frames, after Show has returned.
#include <functional>
#include <memory>
#include <string_view>

enum class ShowResult { Failed, Skipped, Finished };

enum class VideoNetwork { Placement, Event };

class RewardedVideoProvider {
  public:
    using ResultHandler = std::function<void(ShowResult)>;

    virtual ~RewardedVideoProvider() = default;
    virtual const char* name() const = 0;
    // True when a video for `placement` could be shown now.
    virtual bool IsReady(std::string_view placement) const = 0;
    // Shows the video; onResult (may be empty) hears how it ended.
    virtual void Show(std::string_view placement, ResultHandler onResult) = 0;

    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    // The provider serving a network; a stand-in until one is installed.
    static RewardedVideoProvider& For(VideoNetwork network);
    // Replaces the provider of a network; null puts the stand-in back.
    static void Install(VideoNetwork network, std::unique_ptr<RewardedVideoProvider> provider);
};
