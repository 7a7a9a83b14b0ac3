#pragma once
#include "app/app_options.h"
#include "engine/core/runtime.h"

/// The camera of a measured or captured run: the benchmark's lap round the level's clearing, a
/// screenshot framed on a named object, or a fixed view, as the command line asks.
class CameraShots {
  public:
    /// Takes the player's camera for the benchmark (one lap in `lapFrames` frames, moving on
    /// with `*benchShown`, the frames its view has been on screen), `--look-at` or `--view`; does
    /// nothing when none is asked for or the scene has no player camera.
    static void direct(engine::Runtime& runtime, const AppOptions& options, const int* benchShown, int lapFrames);
};
