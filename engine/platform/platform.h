#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace engine {

/// How the device reaches the internet, as the operating system reports it.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

/// What a phone's own hardware does when asked: each call is handed to the device (the web page
/// plugs in the browser's vibration, screen wake lock and orientation sensor); any left empty is
/// a device without it (the desktop has none of them).
struct DeviceServices {
    /// A buzz of that many milliseconds.
    std::function<void(int milliseconds)> vibrate;
    /// Keep the screen from dimming and locking (true), or let it again (false).
    std::function<void(bool on)> keepScreenOn;
    /// Start (true) or stop (false) reporting the device's tilt as look movement.
    std::function<void(bool on)> tiltLook;
    /// Ask the player's leave to read the tilt sensor, where the system wants it asked on a tap.
    std::function<void()> askTiltPermission;
};

/// The application's services from the operating system: opening web and store addresses,
/// quitting, network reachability, the pause / resume of the whole application (a phone
/// sending it to the background), and the device's buzz, screen lock and tilt sensor. Headless
/// it launches nothing: it records what was asked. Game thread only.
class Platform : public System {
  public:
    /// Launches an address in the system's browser or store; true when it was handed over.
    using Opener = std::function<bool(const std::string& address)>;

    /// Opens the address if it is an http, https or store-page (market://, itms-apps://) address
    /// with something after the scheme and no spaces or control characters; anything else
    /// (file:, javascript:, intent:, ...) is refused with an error logged, and false. Every
    /// accepted address is recorded; with an opener it is also launched, and the opener's
    /// failure is logged and returned.
    bool openUrl(const std::string& address);
    /// Whether openUrl would accept the address (the rules above), without opening it: for
    /// checking configured addresses when they are read.
    static bool acceptsAddress(const std::string& address);
    /// The addresses accepted so far, in order.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    /// Plugs in the launcher (the window's); none by default.
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    /// Asks the application to end: raises quitRequested for the main loop and runs every
    /// before-quit handler once, in the order added. Later calls (also from a handler) do nothing.
    void quit();
    /// Raised by quit(); the main loop ends the run when it sees it.
    bool quitRequested() const { return quitRequested_; }
    /// Runs on quit, e.g. to flush preferences.
    void addBeforeQuitHandler(std::function<void()> handler);

    /// How the internet is reached now; ViaLocalAreaNetwork until told otherwise.
    NetworkReachability reachability() const { return reachability_; }
    /// Set by the window from the system, or to NotReachable for an offline run.
    void setReachability(NetworkReachability r) { reachability_ = r; }

    /// Handlers get true when the application goes to the background, false when it returns.
    /// The id removes the handler again.
    int addPauseHandler(std::function<void(bool paused)> handler);
    void removePauseHandler(int id);
    /// Reports a pause or resume (the window does); handlers run only on a change.
    void setPaused(bool paused);
    /// Whether the application is in the background.
    bool paused() const { return paused_; }

    /// Plugs in the device's services (the web page's); none by default. What was wished before
    /// (the screen kept on, the tilt) is handed over at once, so the order of start-up is free.
    void setDeviceServices(DeviceServices services);
    /// A buzz of `milliseconds`, clamped to 1..1000 (a stuck motor must not run on); recorded,
    /// and handed to the device when it has a vibrator. 0 or less asks nothing.
    void vibrate(int milliseconds);
    /// The buzzes asked for so far, in milliseconds, in order.
    const std::vector<int>& vibrations() const { return vibrations_; }
    /// Whether the screen is to stay awake (while a level is played); the device is told on
    /// changes only. Off at start.
    void setScreenKeptOn(bool on);
    bool screenKeptOn() const { return screenKeptOn_; }
    /// Whether the device's tilt turns the view now; the device is told on changes only, and
    /// only while it is on is its movement to be fed to the input. Off at start.
    void setTiltLook(bool on);
    bool tiltLook() const { return tiltLook_; }
    /// Asks for the leave to read the tilt sensor (call it from the tap that chose tilting);
    /// nothing on a device that needs none.
    void askTiltPermission();

  private:
    struct PauseHandler {
        int id;
        std::function<void(bool)> call;
    };

    std::vector<std::string> openedUrls_;
    Opener opener_;
    bool quitRequested_ = false;
    std::vector<std::function<void()>> quitHandlers_;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
    std::vector<PauseHandler> pauseHandlers_;
    int nextPauseId_ = 1;
    bool paused_ = false;
    DeviceServices device_;
    std::vector<int> vibrations_;
    bool screenKeptOn_ = false;
    bool tiltLook_ = false;
};

}  // namespace engine
