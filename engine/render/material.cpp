/*
 * Makes shared, read-only materials, either from a name and a colour or from a whole set of
 * settings.
 */
#include "engine/render/material.h"

namespace engine {

std::shared_ptr<const Material> makeMaterial(std::string name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

std::shared_ptr<const Material> makeMaterial(Material settings) {
    return std::make_shared<const Material>(std::move(settings));
}

}  // namespace engine
