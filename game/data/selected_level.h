#pragma once

/// The level the menu chose, as the gameplay scene may use it. The next-level button of the
/// last level writes one past the end, and an old store may hold anything.
struct SelectedLevel {
    /// Puts a saved "SelectLevel" outside 0..16 back to the nearest level index, in the store,
    /// logging a warning once; returns the index. Run before any component of the gameplay
    /// scene wakes, so every one of them reads the same valid index.
    static int mendStored();
    /// The index of the level the gameplay scene runs, the one every per-level table is read by:
    /// the saved "SelectLevel". The level status, the hunt accounting, the timer's limit, the
    /// bot and a run's state ask here; the rules the deer and the firing apply go by the level
    /// set-up's `LevelNo` instead, which a once-per-level rule lowers.
    static int index();
};
