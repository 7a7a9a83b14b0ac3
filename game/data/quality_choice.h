#pragma once
#include "game/data/quality_catalogue.h"

/// The quality step the game draws at: the saved "Quality" (0..2) once the player chose one in
/// the Settings, or the game stepped down by itself; until then the step the device starts on.
/// Game thread.
struct QualityChoice {
    /// The step a device starts on when nothing is saved (the window sets it from the device at
    /// start; High until then).
    static void setDeviceStart(Quality q);
    /// The saved step, or the device's start step when none is saved or the saved number is
    /// outside 0..2.
    static Quality current();
    /// Saves `q` as the step to draw at from now on.
    static void save(Quality q);
};
