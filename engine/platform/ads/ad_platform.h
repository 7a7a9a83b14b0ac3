#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/system.h"
#include "engine/platform/ads/ad_event_loop.h"
#include "engine/platform/ads/ad_load_record.h"
#include "engine/platform/ads/ad_overlay.h"
#include "engine/platform/ads/ad_simulation_settings.h"
#include "engine/platform/ads/mobile_ads.h"
#include "engine/platform/ads/splash_ad_network.h"
#include "engine/platform/ads/video_ad_service.h"

namespace engine {

class AdBackend;
class Runtime;

/// The three ad SDK stand-ins of this process, behaving as the simulation settings say. Their
/// events come from the SDK thread and reach the game thread through the task queue.
///
/// Added to the runtime as a system; while it lives it is the process's current platform. In
/// manual mode its clock moves with the runtime's unscaled frame time (an ad plays on while the
/// game is paused), so loads and countdowns land on known frames.
class AdPlatform : public System {
  public:
    /// Receives each event on the SDK thread and must hand it to the game thread.
    using Poster = std::function<void(std::function<void()>)>;

    AdPlatform(AdSimulationSettings settings, AdEventLoop::Mode mode, Poster toGameThread);
    /// A platform whose events go to the runtime's task queue.
    static std::unique_ptr<AdPlatform> forRuntime(Runtime& runtime, AdSimulationSettings settings,
                                                  AdEventLoop::Mode mode);
    ~AdPlatform() override;
    AdPlatform(const AdPlatform&) = delete;
    AdPlatform& operator=(const AdPlatform&) = delete;

    /// Game thread: the platform of this process; with none installed, a quiet one where
    /// nothing ever fills. A second platform made while one lives logs an error and is not
    /// current.
    static AdPlatform& current();

    MobileAds& mobileAds() { return mobileAds_; }
    const MobileAds& mobileAds() const { return mobileAds_; }
    VideoAdService& videoAds() { return videoAds_; }
    SplashAdNetwork& splashNetwork() { return splash_; }

    /// Game thread: the full-screen ad on screen, if any, for the window to draw.
    std::optional<AdOverlay> overlay() const;
    /// Game thread: the player presses the overlay's close button / taps the ad.
    void pressClose();
    void clickOverlay();
    /// Game thread: every load request the stand-ins received, in order.
    const std::vector<AdLoadRecord>& loads() const;
    const AdSimulationSettings& settings() const;
    /// Thread-safe: a new process-wide id for one completed rewarded view, as a network hands
    /// them out.
    static std::uint64_t newCompletionId();
    /// Manual mode: moves the SDK clock (the runtime does it every frame).
    void advance(float seconds);

    void onInput(Runtime& runtime) override;

  private:
    std::shared_ptr<AdBackend> backend_;
    MobileAds mobileAds_;
    VideoAdService videoAds_;
    SplashAdNetwork splash_;
};

}  // namespace engine
