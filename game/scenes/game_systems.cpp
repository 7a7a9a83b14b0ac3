#include "game/scenes/game_systems.h"

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug_shapes.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

GameSystems GameSystems::add(engine::Runtime& r, const Options& options) {
    GameSystems s;
    s.ads = &r.addSystem(engine::AdPlatform::forRuntime(r, options.ads.effectiveSimulation(), options.adClock));
    s.input = &r.addSystem(std::make_unique<engine::InputSystem>());
    // The touch controls read the devices and feed the virtual input before the UI takes pointers.
    if (options.display)
        s.touch = &r.addSystem(
            std::make_unique<engine::TouchControls>(s.input->devices(), s.input->virtualInput()));
    s.ui = &r.addSystem(std::make_unique<engine::UiSystem>(r));
    s.platform = &r.addSystem(std::make_unique<engine::Platform>());
    r.addSystem(std::make_unique<engine::PhysicsWorld>());
    // The deer walk their paths and the bot plans its own on the level's navmesh.
    r.addSystem(std::make_unique<engine::NavWorld>());
    // Clip events act in every run: the deer's kick hurts the player headless as in the window.
    r.addSystem(std::make_unique<engine::AnimationSystem>());
    // Where components leave the markers the debug overlay draws.
    if (options.display) r.addSystem(std::make_unique<engine::DebugShapes>());
    s.audio = &r.addSystem(std::make_unique<engine::AudioSystem>());
    if (options.display) s.renderer = &r.addSystem(std::make_unique<engine::Renderer>());
    return s;
}
