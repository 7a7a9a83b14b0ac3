/*
 * Assembles the controls of the menus and levels from entities and UI components. Labels, sliders,
 * toggles and buttons start from an entity placed by element; image gives it a coloured surface,
 * and frame puts a nine-part picture on that surface. A panel sets up its own rectangle because it
 * stretches with its parent instead of having a fixed size. The returned references let the caller
 * go on setting up what was built.
 */
#include "game/scenes/ui_builder.h"

#include <utility>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/scenes/ui_theme.h"

using engine::Entity;

Entity& UiBuilder::element(const std::string& name, Entity& parent, Place at) {
    Entity& e = rt_.createEntity(name, &parent.transform());
    e.addComponentWith<engine::RectTransform>([&](engine::RectTransform& r) {
        // Both anchors on one point make sizeDelta the element's whole size. With the anchors
        // apart it would be added to the stretched span, as in panel.
        r.anchorMin = r.anchorMax = at.anchor;
        r.anchoredPosition = at.position;
        r.sizeDelta = at.size;
    });
    return e;
}

engine::Image& UiBuilder::image(Entity& e, engine::Color colour) {
    return e.addComponentWith<engine::Image>([&](engine::Image& i) { i.color = colour; });
}

engine::Text& UiBuilder::label(const std::string& name, Entity& parent, Place at, const std::string& text,
                               Lettering look) {
    Entity& e = element(name, parent, at);
    return e.addComponentWith<engine::Text>([&](engine::Text& t) {
        t.text = text;
        t.fontSize = look.fontSize;
        t.alignment = engine::TextAlignment::MiddleCenter;
        t.raycastTarget = look.catchesTouches;
    });
}

namespace {

// The image keeps the colour it was given, which tints the picture.
void frame(engine::Image& i, std::string_view picture) {
    i.sprite = std::string(picture);
    i.sliceBorder = UiTheme::kFrameEdge;
}

}  // namespace

engine::Image& UiBuilder::face(Entity& e, engine::Color colour) {
    engine::Image& i = image(e, colour);
    frame(i, UiTheme::kButtonFrame);
    return i;
}

engine::Image& UiBuilder::box(Entity& e) {
    // White leaves the picture in its own colours, where face tints its frame.
    engine::Image& i = image(e, engine::Color::white());
    frame(i, UiTheme::kBoxFrame);
    return i;
}

engine::Slider& UiBuilder::slider(const std::string& name, Entity& parent, Place at, float min, float max) {
    Entity& e = element(name, parent, at);
    // The image only catches the touches: the renderer draws the slider's track, fill and knob.
    image(e, engine::Color::clear());
    auto& s = e.addComponentWith<engine::Slider>([](engine::Slider& k) {
        k.trackColor = UiTheme::kTrack;
        k.fillColor = UiTheme::kMark;
        k.knobColor = UiTheme::kKnob;
    });
    s.setMaxValue(max);
    s.setMinValue(min);
    return s;
}

engine::Toggle& UiBuilder::toggle(const std::string& name, Entity& parent, Place at) {
    Entity& e = element(name, parent, at);
    face(e, UiTheme::kButton);
    // The tick keeps a proportion of 40 to 56 whatever the toggle's size: a toggle of 56 units
    // gets a tick of 40, one of 84 a tick of 60.
    Entity& tick = element("Checkmark", e, {{0, 0}, kCentre, at.size * (40.0f / 56.0f)});
    engine::Image& mark = image(tick, UiTheme::kMark);
    mark.sprite = "rounded";
    // The tick lies over the toggle's face, so it must let touches through to it.
    mark.raycastTarget = false;
    return e.addComponentWith<engine::Toggle>([&](engine::Toggle& t) { t.checkmark = &mark; });
}

Entity& UiBuilder::panel(const std::string& name, Entity& canvas, engine::Color background, bool shown) {
    Entity& e = rt_.createEntity(name, &canvas.transform());
    e.addComponentWith<engine::RectTransform>([](engine::RectTransform& r) {
        // Anchors on opposite corners with no extra size make the panel exactly as large as its
        // canvas.
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    });
    image(e, background);
    e.setActive(shown);
    return e;
}

engine::Button& UiBuilder::button(Entity& parent, const std::string& text, Place at, engine::Color colour,
                                  engine::Component& target, const std::string& operation,
                                  engine::Arg argument, Lettering look) {
    Entity& e = element(text + " Button", parent, at);
    face(e, colour);
    auto& b = e.addComponentWith<engine::Button>([&](engine::Button& btn) {
        // The operation is held by name, so the compiler does not catch a misspelt one.
        btn.onClick.push_back({&target, operation, std::move(argument)});
    });
    // The label is a child as large as the button and centred on it, so the word sits in the
    // middle of the face.
    label(text + " Label", e, {{0, 0}, kCentre, at.size}, text, look);
    return b;
}
