#pragma once

/// How long ago the process started, for the start-up figure the window prints at its first
/// frame. Where the system keeps the process's start time (Linux, Android) the figure includes
/// loading the program and its libraries; elsewhere it counts from the program's first static
/// initialiser.
class StartClock {
  public:
    /// Seconds since the process started (or since the program's first initialiser).
    static double secondsSinceStart();
};
