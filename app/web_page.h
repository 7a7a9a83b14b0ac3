#pragma once
#include "app/app_options.h"

/// The game in a browser page: the window runner driven by the page's animation frames, the
/// preference store on the page's persistent storage (synced after each commit and when the page
/// is hidden), touch controls shown from the start, the phone's back gesture as the back key and
/// the network's state as the game's reachability. The page's script (web/shell.html) mounts
/// the storage before the game starts and turns the address's parameters into options.
class WebPage {
  public:
    /// Starts the game and returns at once; the page's frames run it from then on. Non-zero
    /// when it cannot start (the reason printed).
    static int run(AppOptions options);
};
