#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

/// How the window opens.
struct WindowOptions {
    std::string title = "Window";
    /// Size in screen units; the drawable may be larger on high-density screens.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

/// The game's one window with its OpenGL ES 3.0 context (SDL2; on phones, the full-screen
/// activity). Handles the window's own events - quit, resize, full screen (F11, Alt+Enter),
/// going to the background and back - and passes every event on to its listeners (input, UI).
/// Create, poll and destroy it on the main thread.
class Window {
public:
    /// Opens the window and makes its context current. nullptr, with the reason logged, when
    /// there is no display or no OpenGL ES 3.0.
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every pending event; call once a frame before the game's step.
    void pollEvents();
    /// Shows the frame drawn since the last swap, first waiting (at most a second) until the
    /// driver has drawn the frame before it: at most one frame is ever queued, on a display or
    /// on an offscreen surface, whose swap alone would never hold the game back.
    void swap();

    /// The drawable size in pixels (what the renderer draws into).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    /// The window's size in screen units (mouse coordinates come in these).
    int width() const;
    int height() const;
    /// True once the user closed the window or requestQuit was called.
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    bool fullscreen() const { return fullscreen_; }
    /// Desktop-sized borderless full screen, or back to the window.
    void setFullscreen(bool on);
    /// Waits for the display's refresh on swap; false where the driver refuses.
    bool setVsync(bool on);
    /// Hides the pointer and reports only its motion (mouse look), or gives it back.
    void setRelativeMouse(bool on);
    /// True while the game is in the background (minimised, or another app in front).
    bool paused() const { return paused_; }

    /// Gets every event, after the window has handled its own part.
    void addEventListener(std::function<void(const SDL_Event&)> listener);
    /// Called with true when the game goes to the background (also when the system is about to
    /// end it) and false when it comes back; on phones it may be killed while in the background,
    /// so save on true. A phone's background and end come from SDL's event watch, on the thread
    /// that delivers them, as they happen.
    void addPauseHandler(std::function<void(bool paused)> handler);

    /// The folder where a user's saved data belongs on this device (SDL's per-user folder),
    /// created if missing; empty when the system gives none. Needs no window.
    static std::string userDataFolder(const std::string& organisation, const std::string& application);

private:
    Window() = default;
    void handle(const SDL_Event& event);
    void setPaused(bool paused);
    void refreshSize();
    static int watchBackground(void* self, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* previousFrame_ = nullptr;  // the GLsync fence after the frame swapped last
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    bool paused_ = false;
    std::vector<std::function<void(const SDL_Event&)>> listeners_;
    std::vector<std::function<void(bool)>> pauseHandlers_;
};

}  // namespace engine
