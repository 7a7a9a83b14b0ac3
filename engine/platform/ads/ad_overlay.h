#pragma once
#include <string>

namespace engine {

/// The full-screen ad on screen, for the window to draw: a title, a close button, and for a
/// rewarded video the countdown to its reward.
struct AdOverlay {
    std::string title;
    /// A rewarded video counts down; closing it before the end skips the reward.
    bool countdown = false;
    /// Seconds left before it ends by itself.
    float secondsLeft = 0;
    /// Seconds it stays up in all, from its opening (set when it opens); for one that stays
    /// until closed, the seconds it plays before its close button comes up at the latest.
    float seconds = 0;
    /// Stays up until the player closes it, as a network's interstitial does, instead of
    /// ending by itself after its seconds.
    bool untilClosed = false;
    /// A countdown to a reward; a plain video only counts down to its end.
    bool paysReward = true;
};

}  // namespace engine
