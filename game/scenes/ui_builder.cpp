#include "game/scenes/ui_builder.h"

#include <utility>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using engine::Entity;

Entity& UiBuilder::element(const std::string& name, Entity& parent, Place at) {
    Entity& e = rt_.createEntity(name, &parent.transform());
    e.addComponentWith<engine::RectTransform>([&](engine::RectTransform& r) {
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

Entity& UiBuilder::panel(const std::string& name, Entity& canvas, engine::Color background, bool shown) {
    Entity& e = rt_.createEntity(name, &canvas.transform());
    e.addComponentWith<engine::RectTransform>([](engine::RectTransform& r) {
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
    image(e, colour);
    auto& b = e.addComponentWith<engine::Button>([&](engine::Button& btn) {
        btn.onClick.push_back({&target, operation, std::move(argument)});
    });
    label(text + " Label", e, {{0, 0}, kCentre, at.size}, text, look);
    return b;
}
