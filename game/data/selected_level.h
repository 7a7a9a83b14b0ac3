#pragma once

/// The level the menu chose, as the gameplay scene may use it. An old store may hold anything.
struct SelectedLevel {
    /// The level the next-level button goes to: the one after `level`, or `level` itself for
    /// the last level, which has none after it.
    static int after(int level);
    /// Puts a saved "SelectLevel" outside 0..16 back to the nearest level index, in the store,
    /// logging a warning once; returns the index. Run before any component of the gameplay
    /// scene wakes, so every one of them reads the same valid index.
    static int mendStored();
    /// The index of the level the gameplay scene runs, the one every per-level table is read by:
    /// the saved "SelectLevel", brought into 0..16 (the nearest level index; nothing is
    /// written). The level status, the hunt accounting, the timer's limit, the
    /// bot and a run's state ask here; the rules the deer and the firing apply go by the level
    /// set-up's `LevelNo` instead, which a once-per-level rule lowers.
    static int index();
};
