/*
 * Takes a rewarded ad from load to reward: loadAd sets loaded_, show uses it up and opens the
 * overlay, and the overlay's end calls finish, which raises the reward, if earned, and then
 * closed. A show that cannot start is answered by an event as well, raised later through the
 * backend. Once the backend is gone, calls do nothing.
 */
#include "engine/platform/ads/rewarded_ad.h"

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

namespace {
// What the simulated network pays per view; the game decides its own reward.
constexpr double kSimulatedAmount = 10.0;
}  // namespace

RewardedAd::RewardedAd(std::weak_ptr<AdBackend> backend, std::string unitId)
    : backend_(std::move(backend)), unitId_(std::move(unitId)) {}

void RewardedAd::loadAd(const AdRequest& request) {
    auto backend = backend_.lock();
    if (!backend) return;
    // The weak pointer lets an ad that nobody holds go away while its load is in flight. With
    // several loads, the last answer decides loaded_, so a late "No fill" makes a ready ad
    // unready.
    backend->load({AdInventory::MobileRewarded, unitId_, request}, [self = weak_from_this()](bool filled) {
        auto me = self.lock();
        if (!me) return;
        me->loaded_ = filled;
        if (filled) {
            me->onAdLoaded.raise();
        } else {
            me->onAdFailedToLoad.raise("No fill");
        }
    });
}

void RewardedAd::show() {
    auto backend = backend_.lock();
    if (!backend) return;
    std::weak_ptr<RewardedAd> self = weak_from_this();
    // The queued task copies self and message, because this lambda's own captures refer to locals
    // of show() that are gone when the task runs.
    auto fail = [&](std::string message) {
        backend->raiseLater(0, [self, message] {
            if (auto me = self.lock()) me->onAdFailedToShow.raise(message);
        });
    };
    const AdFill& fill = backend->fill(AdInventory::MobileRewarded);
    if (!loaded_) return fail("Ad not loaded");
    if (fill.outcome == AdShowOutcome::Failed) return fail("Simulated show failure");
    const bool finishes = fill.outcome == AdShowOutcome::Finished;
    // The ad on screen holds itself: the caller may already have replaced its reference with
    // the next ad, and the reward must still come.
    const bool opened =
        backend->openOverlay({"Mobile-ads rewarded", true, fill.showSeconds},
                             [me = shared_from_this(), finishes](AdBackend::OverlayEnd how) {
                                 if (auto b = me->backend_.lock()) {
                                     // A reward needs both a Finished outcome and a view that ran
                                     // out. Closing a 5 second ad after 2 seconds raises closed
                                     // alone.
                                     me->finish(*b, finishes && how == AdBackend::OverlayEnd::Timeout);
                                 }
                             });
    if (!opened) return fail("Another ad is showing");
    loaded_ = false;
    backend->raiseLater(0, [self] {
        if (auto me = self.lock()) me->onAdOpening.raise();
    });
}

void RewardedAd::finish(AdBackend& backend, bool watchedToEnd) {
    if (watchedToEnd) {
        // The id is drawn once per completion. A repeated report passes on this same reward, so a
        // listener can tell it from a second view.
        const AdReward reward{"coins", kSimulatedAmount, AdBackend::nextCompletionId()};
        onUserEarnedReward.raise(reward);
        if (backend.fill(AdInventory::MobileRewarded).reportTwice) reportEarnedReward(reward);
    }
    onAdClosed.raise();
}

void RewardedAd::reportEarnedReward(AdReward reward) {
    auto backend = backend_.lock();
    if (!backend) return;
    backend->raise([self = weak_from_this(), reward = std::move(reward)] {
        if (auto me = self.lock()) me->onUserEarnedReward.raise(reward);
    });
}

}  // namespace engine
