#pragma once
#include <vector>

#include "engine/core/binding.h"
#include "engine/ui/selectable.h"

namespace engine {

/// A push button: a click, or press() from a test or the bot, runs its bindings in order.
class Button : public Selectable {
  public:
    std::vector<Binding> onClick;

    /// Runs every binding of onClick in order, as a click does. A button that is not
    /// interactive (not interactable, disabled, or its panel hidden) ignores it: false.
    bool press();

  protected:
    void click() override { press(); }
};

}  // namespace engine
