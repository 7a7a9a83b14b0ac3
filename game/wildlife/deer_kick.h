#pragma once
#include "engine/core/component.h"
#include "engine/core/operation_table.h"

/// A cornered deer kicks: the event of its hit-reaction clip calls Kick, which hurts the player
/// through the deer's DecreasePlayerHealthFunc only when the player stands within reach. The clip
/// plays once per hit reaction, so a deer kicks at most once per hit.
class DeerKick : public engine::Behavior {
public:
    /// Metres from the deer within which the kick lands.
    float reach = 3;

    static void describe(engine::OperationTable& ops);
    void Kick();
};
