#pragma once
#include <string>

#include "engine/prefs/preference_store.h"

namespace engine {
class Painter2D;
}  // namespace engine

/// The small notice the menu and the HUD keep on screen while progress cannot be saved
/// ("Progress can't be saved: the disk is full"), painted over both scenes by the window and
/// printed by a headless run, until the store saves again.
class ProgressNotice {
  public:
    /// The player's words for `problem`; empty for None.
    static std::string textFor(engine::SaveProblem problem);
    /// Says on stderr that the final save failed and why; the exit code that follows: 1, or 0 for
    /// a run that played with saving off because another copy owns the folder (as it was asked to).
    static int reportUnsaved(engine::SaveProblem problem);
    /// True when `problem` differs from the one seen last (the first call: when it is not None).
    bool changed(engine::SaveProblem problem);
    /// The words for the problem seen last.
    std::string text() const { return textFor(problem_); }
    /// Paints the notice for `problem` along the top of the screen; nothing for None.
    static void paint(engine::Painter2D& painter, engine::SaveProblem problem);

  private:
    engine::SaveProblem problem_ = engine::SaveProblem::None;
};
