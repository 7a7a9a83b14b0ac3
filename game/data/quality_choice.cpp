/*
 * Keeps the choice in the preference store and only the device's fallback in memory.
 */
#include "game/data/quality_choice.h"

#include "engine/prefs/prefs.h"

namespace {
Quality gDeviceStart = Quality::High;
}

void QualityChoice::setDeviceStart(Quality q) {
    gDeviceStart = q;
}

Quality QualityChoice::current() {
    // The default -1 fails fromStored, which selects the fallback.
    return QualityCatalogue::fromStored(engine::Prefs::getInt("Quality", -1)).value_or(gDeviceStart);
}

void QualityChoice::save(Quality q) {
    engine::Prefs::setInt("Quality", static_cast<int>(q));
}
