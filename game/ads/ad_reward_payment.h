#pragma once
#include <cstdint>
#include <unordered_set>

/// Pays a watched rewarded video, the same way for every network: 100 coins into the menu's
/// balance, saved at once. Game thread only.
class AdRewardPayment {
  public:
    static constexpr int kRewardCoins = 100;

    /// Pays once per completion id; a network that reports the same completion again is not
    /// paid again. With no menu alive (a video finishing while a level runs) the coins go
    /// straight into the saved "PlayerCoins", so they are not lost.
    static void Pay(std::uint64_t completionId);

  private:
    static std::unordered_set<std::uint64_t>& paid();
};
