#include "game/data/selected_level.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/data/level_catalogue.h"

int SelectedLevel::index() {
    // The scene mends the store before it wakes; clamping here as well keeps every per-level
    // table in range whatever writes the store meanwhile.
    return std::clamp(engine::Prefs::getInt("SelectLevel"), 0, kLevelCount - 1);
}

int SelectedLevel::after(int level) {
    return std::clamp(level + 1, 0, kLevelCount - 1);
}

int SelectedLevel::mendStored() {
    const int stored = engine::Prefs::getInt("SelectLevel");
    const int mended = std::clamp(stored, 0, kLevelCount - 1);
    if (mended != stored) {
        engine::Prefs::setInt("SelectLevel", mended);
        engine::Log::warning("SelectLevel " + std::to_string(stored) + " is not a level; playing level " +
                             std::to_string(mended));
    }
    return mended;
}
