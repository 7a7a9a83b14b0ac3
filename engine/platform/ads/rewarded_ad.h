#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/ad_request.h"

namespace engine {

class AdBackend;

/// What the network reports when the player has watched a rewarded ad to the end. The id
/// names that one completion and is made where the completion is reported: a network that
/// reports it again sends the same id. 0 means no id; the game refuses such a report.
struct AdReward {
    std::string type;
    double amount = 0;
    std::uint64_t completionId = 0;
};

/// A mobile-ads rewarded ad: loaded once, shown once as a full-screen countdown; watched to the
/// end it earns a reward. Game thread only, except reportEarnedReward; events arrive on the
/// game thread through its task queue.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
  public:
    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<std::string> onAdFailedToShow;
    AdEvent<AdReward> onUserEarnedReward;
    AdEvent<> onAdClosed;

    RewardedAd(std::weak_ptr<AdBackend> backend, std::string unitId);

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return loaded_; }
    /// Shows the loaded ad (it is used up). Not loaded, another full-screen ad showing, or a
    /// simulated failure: failed-to-show follows instead.
    void show();
    const std::string& unitId() const { return unitId_; }

    /// The network side: reports a completion. Thread-safe (any thread, while the platform
    /// lives); the earned-reward event follows on the game thread.
    void reportEarnedReward(AdReward reward);

  private:
    void finish(AdBackend& backend, bool watchedToEnd);

    std::weak_ptr<AdBackend> backend_;
    std::string unitId_;
    bool loaded_ = false;
};

}  // namespace engine
