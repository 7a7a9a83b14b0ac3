#pragma once
#include <string>

#include "engine/core/arg.h"
#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

namespace engine {
class Button;
class Entity;
class Image;
class Runtime;
class Slider;
class Text;
class Toggle;
}  // namespace engine

/// Where a control sits: the screen point it hangs from (the middle unless told), its offset
/// from there and its size, in reference-screen units.
struct UiPlace {
    engine::Vector2 position;
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 size{220, 64};
};

/// How a label reads: its size of type, and whether a touch on it stops there (the menu's
/// labels let touches through to what lies under them).
struct UiLettering {
    int fontSize = 28;
    bool catchesTouches = true;
};

/// The building blocks both scenes lay their UI out with, on the 1280 x 720 reference screen of
/// a phone held sideways: an element hung from a screen point, a label, a full-screen panel and
/// a button that calls an operation by name. Game thread only, while a scene is built.
class UiBuilder {
  public:
    static constexpr engine::Vector2 kCentre{0.5f, 0.5f};

    using Place = UiPlace;
    using Lettering = UiLettering;

    explicit UiBuilder(engine::Runtime& rt) : rt_(rt) {}

    /// An empty element under `parent`, at `at`.
    engine::Entity& element(const std::string& name, engine::Entity& parent, Place at);
    /// An image of one colour on `e`.
    engine::Image& image(engine::Entity& e, engine::Color colour);
    /// A centred line of text.
    engine::Text& label(const std::string& name, engine::Entity& parent, Place at, const std::string& text,
                        Lettering look = {});
    /// A panel over the whole canvas, on a background colour, shown or hidden at the start.
    engine::Entity& panel(const std::string& name, engine::Entity& canvas, engine::Color background,
                          bool shown);
    /// A button's face on `e`: the theme's button frame in `colour`.
    engine::Image& face(engine::Entity& e, engine::Color colour);
    /// A box on `e`: the theme's frame round the theme's dark glass.
    engine::Image& box(engine::Entity& e);
    /// A slider from `min` to `max` at `at`, drawn as a track with its fill and knob only.
    engine::Slider& slider(const std::string& name, engine::Entity& parent, Place at, float min, float max);
    /// A toggle named `name` at `at` (a framed square with a tick named "Checkmark" in it), off
    /// until set.
    engine::Toggle& toggle(const std::string& name, engine::Entity& parent, Place at);
    /// A button named "<text> Button" with its word on it, calling `operation` on `target`: the
    /// theme's button frame in `colour`.
    engine::Button& button(engine::Entity& parent, const std::string& text, Place at, engine::Color colour,
                           engine::Component& target, const std::string& operation, engine::Arg argument = {},
                           Lettering look = {26});

  private:
    engine::Runtime& rt_;
};
