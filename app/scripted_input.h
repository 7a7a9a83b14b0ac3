#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

/// What the command line does to a run as a player would: buttons pressed (`--press`), clicks
/// at window points (`--tap`), objects shown (`--show`), each at a time of the run.
class ScriptedInput {
  public:
    /// Something the command line asks for at a time of the run: a press or a click.
    struct Timed {
        std::string what;
        /// Seconds of unscaled time in; none: after the first frame.
        std::optional<double> at;
        bool done = false;
    };
    /// "NAME@S" or "NAME": the time comes after the last '@' when it reads as a number of
    /// seconds (0 or more), else the whole text is the name.
    static Timed timed(const std::string& option);
    /// Presses the named button (an active one only, as a player could) or flips the named
    /// toggle, logging a name that finds neither.
    static void press(engine::Runtime& runtime, const std::string& name);
    /// A left click at window point "X,Y", pushed into the window's event queue as the mouse
    /// makes it; false (nothing pushed) for a point that does not read so.
    static bool click(const std::string& point);
    /// Activates the objects at the given paths ("Root/child/..."), logging a path that finds none.
    static void show(engine::Runtime& runtime, const std::vector<std::string>& paths);
};
