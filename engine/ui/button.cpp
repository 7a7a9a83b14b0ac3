#include "engine/ui/button.h"

namespace engine {

bool Button::press() {
    if (!isInteractive()) return false;
    // A copy: a binding may rewire or destroy this button.
    const std::vector<Binding> bindings = onClick;
    for (const Binding& b : bindings) b.invoke();
    return true;
}

}  // namespace engine
