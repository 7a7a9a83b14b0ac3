#pragma once
#include "engine/core/operation_table.h"
#include "engine/core/component.h"

/// A deer's behaviour. The hit-point component drives its reactions through these flags and
/// its death through dieing(); the firing rules startle it (`idle` off, `run` on) and calm it
/// (`run` off, `walk` on).
class DearControllerScript : public engine::Behavior {
public:
    bool walk = false;
    bool run = false;
    bool idle = false;
    /// A hit to react to; `delay` seconds of hit reaction.
    bool getHit = false;
    bool die = false;
    float delay = 0;
    /// Metres from the player, refreshed every frame; below 70 the deer is near the player.
    float distancecalculator = 0;

    static void describe(engine::OperationTable& ops);

    /// The deer's death: the body stays 5 seconds, then goes. Counts nothing.
    void dieing();
};
