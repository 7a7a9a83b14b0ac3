/*
 * Simulates ad loads and a single full-screen overlay by scheduling events on the loop, which
 * hands each due event to the poster. Both the overlay's timer and pressClose end up in
 * endOverlay, where a serial number makes an ending meant for an earlier overlay do nothing.
 */
#include <algorithm>
#include <atomic>

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

AdBackend::AdBackend(AdSimulationSettings settings, AdEventLoop::Mode mode, Poster toGameThread)
    : settings_(settings), toGameThread_(std::move(toGameThread)), loop_(mode) {}

void AdBackend::raiseLater(float delaySeconds, std::function<void()> event) {
    loop_.schedule(delaySeconds,
                   [this, event = std::move(event)]() mutable { toGameThread_(std::move(event)); });
}

void AdBackend::load(AdLoadRecord record, std::function<void(bool filled)> done) {
    // Looked up before record is moved into the list on the next line.
    const AdFill& f = fill(record.inventory);
    loads_.push_back(std::move(record));
    raiseLater(f.loadDelaySeconds, [filled = f.fill, done = std::move(done)] { done(filled); });
}

std::uint64_t AdBackend::nextCompletionId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

bool AdBackend::openOverlay(AdOverlay overlay, std::function<void(OverlayEnd)> onEnd,
                            std::function<void()> onClick) {
    if (shown_) return false;
    const std::uint64_t serial = nextSerial_++;
    const float seconds = overlay.secondsLeft;
    overlay.seconds = seconds;
    // Read now because overlay is moved into shown_ before the timer is set.
    const bool timed = !overlay.untilClosed;
    shown_ = Shown{serial, std::move(overlay), loop_.now(), std::move(onEnd), std::move(onClick)};
    if (timed) {
        // A weak pointer, because the event may still sit in the game thread's queue when the
        // backend is gone.
        raiseLater(seconds, [self = weak_from_this(), serial] {
            if (auto me = self.lock()) me->endOverlay(serial, OverlayEnd::Timeout);
        });
    }
    return true;
}

std::optional<AdOverlay> AdBackend::overlay() const {
    if (!shown_) return std::nullopt;
    AdOverlay o = shown_->overlay;
    // Computed on each read: 5 seconds opened at clock 10 and read at 12 leave 3. An overlay that
    // stays until closed remains at 0.
    o.secondsLeft = std::max(0.0f, o.secondsLeft - static_cast<float>(loop_.now() - shown_->openedAt));
    return o;
}

void AdBackend::pressClose() {
    if (!shown_) return;
    const std::uint64_t serial = shown_->serial;
    // Goes through the loop even without a delay, so in manual mode the overlay stays up until the
    // next advance.
    raiseLater(0, [self = weak_from_this(), serial] {
        if (auto me = self.lock()) me->endOverlay(serial, OverlayEnd::ClosedByPlayer);
    });
}

void AdBackend::click() {
    if (shown_ && shown_->onClick) raiseLater(0, shown_->onClick);
}

void AdBackend::endOverlay(std::uint64_t serial, OverlayEnd how) {
    // The timer and the close button race; whichever comes second finds nothing to end.
    if (!shown_ || shown_->serial != serial) return;
    // Moved out and cleared before the call, so onEnd can open the next overlay itself.
    auto onEnd = std::move(shown_->onEnd);
    shown_.reset();
    if (onEnd) onEnd(how);
}

}  // namespace engine
