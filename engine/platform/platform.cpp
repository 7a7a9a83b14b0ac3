/*
 * Keeps what was asked of the system in plain members and passes it on through callbacks plugged
 * in from outside, so each call also works with no callback set. Addresses and buzzes are checked
 * or clamped first, then recorded, then handed over. The pause, screen and tilt setters return
 * early when nothing changed and store the new value before they notify, so a callback that sets
 * the same value again does not loop.
 */
#include "engine/platform/platform.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kLongestBuzz = 1000;

constexpr std::string_view kAllowedSchemes[] = {"http://", "https://", "market://", "itms-apps://"};

std::string lowerCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// An address with an allowed scheme, something after it, and nothing a shell or a browser
// would split or reinterpret.
bool acceptable(const std::string& address) {
    // The unsigned char parameter matters: the <cctype> tests are undefined for negative values,
    // which a plain char can hold for bytes above 127.
    const bool clean = std::none_of(address.begin(), address.end(),
                                    [](unsigned char c) { return std::iscntrl(c) || std::isspace(c); });
    const std::string lower = lowerCase(address);
    return clean &&
           std::any_of(std::begin(kAllowedSchemes), std::end(kAllowedSchemes), [&](std::string_view s) {
               return lower.size() > s.size() && lower.compare(0, s.size(), s) == 0;
           });
}

// Logged addresses are cut short and stripped of control characters so they cannot forge lines.
std::string printable(const std::string& address) {
    std::string out;
    for (unsigned char c : address.substr(0, 200)) out += std::iscntrl(c) ? '?' : static_cast<char>(c);
    return out;
}

}  // namespace

bool Platform::acceptsAddress(const std::string& address) {
    return acceptable(address);
}

bool Platform::openUrl(const std::string& address) {
    if (!acceptable(address)) {
        Log::error("openUrl refused '" + printable(address) +
                   "': only http, https, market and itms-apps addresses are opened");
        return false;
    }
    // Recorded before the launch, so an address the opener then fails on stays in the list.
    openedUrls_.push_back(address);
    if (!opener_) return true;
    if (opener_(address)) return true;
    Log::error("openUrl: the system could not open '" + printable(address) + "'");
    return false;
}

void Platform::quit() {
    if (quitRequested_) return;
    // Raised before the handlers run, so a quit() from inside one returns at once.
    quitRequested_ = true;
    // A copy: a handler may add another.
    const auto handlers = quitHandlers_;
    for (const auto& h : handlers) h();
}

void Platform::addBeforeQuitHandler(std::function<void()> handler) {
    quitHandlers_.push_back(std::move(handler));
}

int Platform::addPauseHandler(std::function<void(bool)> handler) {
    pauseHandlers_.push_back({nextPauseId_, std::move(handler)});
    return nextPauseId_++;
}

void Platform::removePauseHandler(int id) {
    std::erase_if(pauseHandlers_, [id](const PauseHandler& h) { return h.id == id; });
}

void Platform::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // The copy keeps the loop valid when a handler adds or removes one; a handler removed during
    // the round still gets this call.
    const auto handlers = pauseHandlers_;
    for (const PauseHandler& h : handlers) h.call(paused);
}

void Platform::setDeviceServices(DeviceServices services) {
    device_ = std::move(services);
    // Only wishes that are on are replayed: off is the starting state, so a newly plugged device
    // needs no call for it.
    if (screenKeptOn_ && device_.keepScreenOn) device_.keepScreenOn(true);
    if (tiltLook_ && device_.tiltLook) device_.tiltLook(true);
}

void Platform::vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    const int length = std::min(milliseconds, kLongestBuzz);
    vibrations_.push_back(length);
    if (device_.vibrate) device_.vibrate(length);
}

void Platform::setScreenKeptOn(bool on) {
    if (on == screenKeptOn_) return;
    screenKeptOn_ = on;
    if (device_.keepScreenOn) device_.keepScreenOn(on);
}

void Platform::setTiltLook(bool on) {
    if (on == tiltLook_) return;
    tiltLook_ = on;
    if (device_.tiltLook) device_.tiltLook(on);
}

void Platform::askTiltPermission() {
    if (device_.askTiltPermission) device_.askTiltPermission();
}

}  // namespace engine
