/*
 * Lets slow frames lower the saved quality step first, then puts the step into the scene if it
 * differs from the last one applied.
 */
#include "game/scenes/quality_governor.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/quality_choice.h"
#include "game/scenes/quality_look.h"

Quality QualityGovernor::frame(engine::Runtime& runtime, float frameSeconds, bool watching) {
    Quality now = QualityChoice::current();
    // Frames drawn at another step than the one now chosen say nothing about it.
    if (applied_ && *applied_ != now) watch.restart();
    // Frames are still fed to the watch at Low; only the step down is held back.
    if (watching && watch.add(frameSeconds) && now != Quality::Low) {
        const Quality lower = QualityCatalogue::lower(now);
        engine::Log::info("quality: frames ran long (median over " +
                          std::to_string(static_cast<int>(watch.budgetSeconds * 1000 + 0.5f)) + " ms for " +
                          std::to_string(static_cast<int>(watch.windowSeconds)) + " s): " +
                          std::string(QualityCatalogue::step(now).name) + " -> " +
                          std::string(QualityCatalogue::step(lower).name));
        QualityChoice::save(lower);
        ++stepsDown_;
        now = lower;
    }
    // An empty applied_ differs from every step, so the first call always applies one.
    if (applied_ != now) {
        QualityLook::applyToScene(QualityCatalogue::step(now), runtime);
        applied_ = now;
    }
    return now;
}
