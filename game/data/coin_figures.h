#pragma once

/// What the game pays and seeds, in coins. Every figure the balance moves by is here.
struct CoinFigures {
    /// The balance a first start (a saved balance of exactly 0) begins with.
    static constexpr int kSeed = 200;
    /// One counted kill.
    static constexpr int kKill = 10;
    /// Completing the newest open level for the first time.
    static constexpr int kCompletion = 300;
    /// A rewarded video watched to the end, on any network.
    static constexpr int kRewardedVideo = 100;
};
