#include "app/scripted_input.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

// Presses the named button (an active one only, as a player could), logging a name that finds none.
void ScriptedInput::press(engine::Runtime& runtime, const std::string& name) {
    engine::Entity* e = runtime.find(name);
    auto* button = e ? e->getComponent<engine::Button>() : nullptr;
    // A toggle is pressed as a tap flips it.
    auto* toggle = e && !button ? e->getComponent<engine::Toggle>() : nullptr;
    if (toggle) toggle->setIsOn(!toggle->isOn());
    if (!toggle && (!button || !button->press()))
        engine::Log::error("--press: no button \"" + name + "\" to press");
}

// "NAME@S" or "NAME": the time comes after the last '@' when it reads as a number of seconds.
ScriptedInput::Timed ScriptedInput::timed(const std::string& option) {
    const auto at = option.rfind('@');
    if (at != std::string::npos) {
        char* end = nullptr;
        const std::string tail = option.substr(at + 1);
        const double seconds = std::strtod(tail.c_str(), &end);
        if (!tail.empty() && end && *end == '\0' && seconds >= 0) return {option.substr(0, at), seconds};
    }
    return {option, std::nullopt};
}

// A click at window point "X,Y", pushed into the window's event queue as the mouse makes it.
bool ScriptedInput::click(const std::string& point) {
    int x = 0, y = 0;
    char comma = 0;
    std::istringstream in(point);
    if (!(in >> x >> comma >> y) || comma != ',' || !in.eof()) return false;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    return true;
}

// Activates the objects at the given paths, logging a path that finds none.
void ScriptedInput::show(engine::Runtime& runtime, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const size_t slash = path.find('/');
        engine::Entity* root = runtime.find(path.substr(0, slash));
        engine::Transform* at = root ? &root->transform() : nullptr;
        if (at && slash != std::string::npos) at = at->find(std::string_view(path).substr(slash + 1));
        if (!at) {
            engine::Log::error("--show: no object at \"" + path + "\"");
            continue;
        }
        at->entity().setActive(true);
    }
}
