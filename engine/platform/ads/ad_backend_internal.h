#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/ads/ad_event_loop.h"
#include "engine/platform/ads/ad_load_record.h"
#include "engine/platform/ads/ad_load_state.h"
#include "engine/platform/ads/ad_overlay.h"
#include "engine/platform/ads/ad_simulation_settings.h"

namespace engine {

/// What every ad stand-in shares: the simulation settings, the SDK thread and clock, the road
/// of events to the game thread, and the one full-screen overlay. Ad objects hold it weakly, so
/// an ad object that outlives its platform goes quiet instead of dangling.
class AdBackend : public std::enable_shared_from_this<AdBackend> {
  public:
    using Poster = std::function<void(std::function<void()>)>;
    /// How an overlay ended: by itself after its time, or by the player's close button.
    enum class OverlayEnd { Timeout, ClosedByPlayer };

    AdBackend(AdSimulationSettings settings, AdEventLoop::Mode mode, Poster toGameThread);

    const AdFill& fill(AdInventory i) const { return settings_.fill(i); }
    const AdSimulationSettings& settings() const { return settings_; }
    AdEventLoop& loop() { return loop_; }

    /// Thread-safe: after delaySeconds on the SDK clock the SDK thread raises the event, which
    /// reaches the game thread through its task queue; event runs there.
    void raiseLater(float delaySeconds, std::function<void()> event);
    /// Thread-safe: sends event to the game thread now.
    void raise(std::function<void()> event) { toGameThread_(std::move(event)); }
    /// Game thread: notes a load request and, after the stock's load delay, tells done on the
    /// game thread whether it filled (the fill is decided when asked).
    void load(AdLoadRecord record, std::function<void(bool filled)> done);
    /// Game thread: every load request so far, in order.
    const std::vector<AdLoadRecord>& loads() const { return loads_; }
    /// A process-wide unique id for one completed rewarded view (never 0).
    static std::uint64_t nextCompletionId();

    /// Game thread: puts a full-screen ad on screen for overlay.secondsLeft seconds (until it is
    /// closed, for one marked untilClosed); false when another one is showing. onEnd runs once,
    /// on the game thread, when it goes away.
    bool openOverlay(AdOverlay overlay, std::function<void(OverlayEnd)> onEnd,
                     std::function<void()> onClick = {});
    /// Game thread: the overlay on screen, with its seconds left, or none.
    std::optional<AdOverlay> overlay() const;
    /// Game thread: the player pressed the overlay's close button / the ad itself.
    void pressClose();
    void click();

  private:
    struct Shown {
        std::uint64_t serial = 0;
        AdOverlay overlay;
        double openedAt = 0;
        std::function<void(OverlayEnd)> onEnd;
        std::function<void()> onClick;
    };
    void endOverlay(std::uint64_t serial, OverlayEnd how);

    AdSimulationSettings settings_;
    Poster toGameThread_;
    std::vector<AdLoadRecord> loads_;
    std::optional<Shown> shown_;
    std::uint64_t nextSerial_ = 1;
    // Last: its thread stops first, while everything it may touch still exists.
    AdEventLoop loop_;
};

/// Asks the backend for a fill for `ad`, whose load state is its member `state`. The answer
/// reaches the ad only while it lives, is not destroyed and has started no newer load: then
/// loaded or failed-to-load is raised.
template <class Ad>
void loadLatest(Ad& ad, AdLoadState Ad::*state, AdBackend& backend, AdLoadRecord record) {
    AdLoadState& load = ad.*state;
    if (load.destroyed) return;
    const std::uint64_t serial = ++load.serial;
    backend.load(std::move(record), [self = ad.weak_from_this(), state, serial](bool filled) {
        auto me = self.lock();
        if (!me) return;
        AdLoadState& now = (*me).*state;
        if (now.destroyed || now.serial != serial) return;
        now.loaded = filled;
        if (filled) {
            me->onAdLoaded.raise();
        } else {
            me->onAdFailedToLoad.raise("No fill");
        }
    });
}

}  // namespace engine
