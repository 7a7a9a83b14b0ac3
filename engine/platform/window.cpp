#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "engine/platform/gl_api.h"

#include "engine/core/log.h"

namespace engine {

namespace {

// WebGL 2 is OpenGL ES 3.0 by definition; elsewhere the context says what it gives.
bool hasGles3() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return epoxy_gl_version() >= 30;
#endif
}

bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT));
}

}  // namespace

namespace {

// Under the address sanitizer the leak check runs at exit, after the GL stack has unloaded its
// driver: what the driver's globals still held then reads as leaked, with no library to name.
// The thread sanitizer refuses to unload a library its suppressions name. Marking the loaded
// driver never-unloaded serves both.
void keepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    // Touches stay touches: the on-screen controls read fingers, so no mouse is faked from them
    // (and no touch from the mouse); the phone's back key reaches the game as a key.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::error(std::string("window: no video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
        Log::error(std::string("window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    keepGlDriverLoaded();
    if (!w->context_ || !hasGles3()) {
        Log::error(std::string("window: no OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    w->setVsync(options.vsync);
    w->refreshSize();
    SDL_AddEventWatch(&Window::watchBackground, w.get());
    Log::info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window::~Window() {
    SDL_DelEventWatch(&Window::watchBackground, this);
    if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Phones announce going to the background and the end of the app through a watch, which runs as
// the event is raised: a queued event might only be read after the system has frozen or killed
// the app. Ending pauses first, so what the pause handlers save is saved then too.
int Window::watchBackground(void* self, SDL_Event* event) {
    auto* w = static_cast<Window*>(self);
    if (event->type == SDL_APP_WILLENTERBACKGROUND || event->type == SDL_APP_TERMINATING) w->setPaused(true);
    if (event->type == SDL_APP_DIDENTERFOREGROUND) w->setPaused(false);
    return 1;
}

void Window::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event);
        for (auto& listener : listeners_) listener(event);
    }
}

void Window::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quitRequested_ = true;
            break;
        case SDL_KEYDOWN:
            if (isFullscreenKey(event.key) && !event.key.repeat) setFullscreen(!fullscreen_);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSize();
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
            break;
        default:
            break;
    }
}

void Window::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& handler : pauseHandlers_) handler(paused);
}

void Window::refreshSize() { SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_); }

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

// On a display the swap holds the game back while frames queue up; on an offscreen surface
// (SDL's offscreen driver draws into a pbuffer) it does nothing, and a software driver then
// gathers frame after frame of commands: 1.1 GB after 150 frames, 2.5 GB after 600 on two
// rasteriser threads. A fence per frame keeps one frame in flight on both.
void Window::swap() {
#ifdef __EMSCRIPTEN__
    // The browser paces the page's frames itself, and WebGL refuses a client wait with any
    // timeout but zero.
    SDL_GL_SwapWindow(window_);
#else
    constexpr GLuint64 kFrameWaitLimitNs = 1'000'000'000;
    if (previousFrame_) {
        glClientWaitSync(static_cast<GLsync>(previousFrame_), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimitNs);
        glDeleteSync(static_cast<GLsync>(previousFrame_));
    }
    previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    SDL_GL_SwapWindow(window_);
#endif
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    refreshSize();
}

bool Window::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::setRelativeMouse(bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); }

void Window::addEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.push_back(std::move(listener));
}

void Window::addPauseHandler(std::function<void(bool)> handler) { pauseHandlers_.push_back(std::move(handler)); }

std::string Window::userDataFolder(const std::string& organisation, const std::string& application) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace engine
