#pragma once
#include <cstdint>
#include <unordered_set>

/// Pays a watched rewarded video, the same way for every network: the rewarded-video coins
/// into the balance, saved at once and shown by every scene that holds it. Game thread only.
class AdRewardPayment {
  public:
    /// Pays once per completion id; a network that reports the same completion again is not
    /// paid again. A report with no id (0) is refused with a logged error: it cannot be told
    /// from any other completion. A video finishing while a level runs is paid all the same.
    static void Pay(std::uint64_t completionId);

  private:
    static std::unordered_set<std::uint64_t>& paid();
};
