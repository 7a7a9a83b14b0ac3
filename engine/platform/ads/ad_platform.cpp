/*
 * Joins three ad services to one shared backend and tracks which platform the process uses. The
 * constructor claims that place only when it is free, the destructor gives it up only if it holds
 * it, and current falls back to a silent platform. The other calls pass through to the backend.
 */
#include "engine/platform/ads/ad_platform.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

namespace {
// Not owning and not locked, so it relies on being used from the game thread.
AdPlatform* installed = nullptr;
}

AdPlatform::AdPlatform(AdSimulationSettings settings, AdEventLoop::Mode mode, Poster toGameThread)
    : backend_(std::make_shared<AdBackend>(settings, mode, std::move(toGameThread))),
      mobileAds_(backend_),
      videoAds_(backend_),
      splash_(backend_) {
    if (installed) {
        Log::error("ads: a second ad platform was made while one lives; the first stays current");
        // The refused platform is still fully built and works for whoever holds it.
        return;
    }
    installed = this;
}

std::unique_ptr<AdPlatform> AdPlatform::forRuntime(Runtime& runtime, AdSimulationSettings settings,
                                                   AdEventLoop::Mode mode) {
    // The runtime is captured by reference, so it must outlive every event the platform posts.
    return std::make_unique<AdPlatform>(
        settings, mode, [&runtime](std::function<void()> event) { runtime.post(std::move(event)); });
}

AdPlatform::~AdPlatform() {
    // Without the check, destroying a refused second platform would uninstall the first.
    if (installed == this) installed = nullptr;
}

AdPlatform& AdPlatform::current() {
    if (installed) return *installed;
    // Made while none is installed, so it would install itself: take that back.
    static AdPlatform& quiet = []() -> AdPlatform& {
        // This poster drops each event, so no load ever gets an answer, filled or not.
        static AdPlatform p(AdSimulationSettings::off(), AdEventLoop::Mode::Manual,
                            [](std::function<void()>) {});
        // Left set, it would turn the next real platform into the refused second one.
        installed = nullptr;
        return p;
    }();
    return quiet;
}

std::optional<AdOverlay> AdPlatform::overlay() const {
    return backend_->overlay();
}

void AdPlatform::pressClose() {
    backend_->pressClose();
}

void AdPlatform::clickOverlay() {
    backend_->click();
}

const std::vector<AdLoadRecord>& AdPlatform::loads() const {
    return backend_->loads();
}

const AdSimulationSettings& AdPlatform::settings() const {
    return backend_->settings();
}

std::uint64_t AdPlatform::newCompletionId() {
    return AdBackend::nextCompletionId();
}

void AdPlatform::advance(float seconds) {
    backend_->loop().advance(seconds);
}

void AdPlatform::onInput(Runtime& runtime) {
    // Threaded mode ignores the call, so no mode check is needed here.
    advance(runtime.time().unscaledDeltaTime);
}

}  // namespace engine
