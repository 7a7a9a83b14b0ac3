/*
 * Looks its target up again at each call, so a binding may outlive the component it points at and
 * then just fails.
 */
#include "engine/core/binding.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace engine {

bool Binding::invoke(const Arg& controlValue) const {
    Component* c = target.get();
    if (!c) {
        Log::error("binding '" + operation + "': its target no longer exists");
        return false;
    }
    return c->callOperation(operation, passControlValue ? controlValue : argument);
}

}  // namespace engine
