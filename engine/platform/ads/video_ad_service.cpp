/*
 * Runs the video service as a cycle: initialize starts the first load, a filled load sets ready_,
 * show uses the video up, and the overlay's end reports the result and loads the next one.
 * Results, early failures included, reach the caller's callback through the backend's raiseLater.
 */
#include "engine/platform/ads/video_ad_service.h"

#include <array>

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

namespace {

// The result a view ends with: by the settings' outcome when it runs out, skipped when the
// player closes it early.
ShowResult resultOf(AdShowOutcome outcome, AdBackend::OverlayEnd how) {
    // In AdShowOutcome's order. A plain cast would not do, since the enums count differently:
    // AdShowOutcome::Finished is 0, while ShowResult 0 is Failed.
    constexpr std::array<ShowResult, 3> kByOutcome = {ShowResult::Finished, ShowResult::Skipped,
                                                      ShowResult::Failed};
    if (how == AdBackend::OverlayEnd::ClosedByPlayer) return ShowResult::Skipped;
    return kByOutcome[static_cast<std::size_t>(outcome)];
}

}  // namespace

VideoAdService::VideoAdService(std::weak_ptr<AdBackend> backend) : backend_(std::move(backend)) {}

bool VideoAdService::isSupported() const {
    auto backend = backend_.lock();
    return backend && backend->settings().videoSupported;
}

void VideoAdService::initialize(const std::string& gameId, bool testMode) {
    if (!isSupported() || initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    loadDefaultPlacement();
}

void VideoAdService::loadDefaultPlacement() {
    auto backend = backend_.lock();
    if (!backend) return;
    backend->load({AdInventory::Video, gameId_, std::nullopt},
                  [this, alive = std::weak_ptr<bool>(alive_)](bool filled) {
                      if (alive.lock()) ready_ = filled;
                  });
}

void VideoAdService::show(const std::string& placementId, ShowOptions options) {
    auto backend = backend_.lock();
    if (!backend) return;
    const AdFill& fill = backend->fill(AdInventory::Video);
    // Listed before the checks, so a show that fails is recorded as well.
    shown_.push_back(placementId);
    if (!ready_ || fill.outcome == AdShowOutcome::Failed) return report(options, ShowResult::Failed);
    auto onEnd = [this, alive = std::weak_ptr<bool>(alive_), options,
                  outcome = fill.outcome](AdBackend::OverlayEnd how) {
        if (!alive.lock()) return;
        report(options, resultOf(outcome, how));
        loadDefaultPlacement();
    };
    AdOverlay video{"Video-ad service", true, fill.showSeconds};
    video.paysReward = options.rewarded;
    if (!backend->openOverlay(std::move(video), onEnd))
        return report(options, ShowResult::Failed);
    // Only a video that opened is used up; after a refused overlay the service stays ready.
    ready_ = false;
}

void VideoAdService::report(const ShowOptions& options, ShowResult result) {
    auto backend = backend_.lock();
    if (!backend || !options.resultCallback) return;
    // One id for the whole view: with reportTwice the callback runs twice with the same id. Each
    // task copies the callback, so it does not depend on options or the service still existing.
    const std::uint64_t id = AdBackend::nextCompletionId();
    const int times = backend->fill(AdInventory::Video).reportTwice ? 2 : 1;
    for (int i = 0; i < times; ++i) {
        backend->raiseLater(0, [callback = options.resultCallback, result, id] { callback(result, id); });
    }
}

}  // namespace engine
