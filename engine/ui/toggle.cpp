/*
 * Holds the on/off state and updates the checkmark before running the bindings, so they find both
 * already changed.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::showCheckmark() const {
    if (Graphic* g = checkmark.get()) g->setEnabled(isOn_);
}

void Toggle::onEnable() {
    showCheckmark();
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheckmark();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    // A copy, so bindings may edit the list.
    const std::vector<Binding> bindings = onValueChanged;
    for (const Binding& b : bindings) b.invoke(Arg{on});
}

}  // namespace engine
