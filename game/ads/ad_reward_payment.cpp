/*
 * Adds the coins for a completion id on its first report and remembers the id until the program
 * ends.
 */
#include "game/ads/ad_reward_payment.h"

#include "engine/core/log.h"
#include "game/data/coin_balance.h"
#include "game/data/coin_figures.h"

std::unordered_set<std::uint64_t>& AdRewardPayment::paid() {
    static std::unordered_set<std::uint64_t> ids;
    return ids;
}

void AdRewardPayment::Pay(std::uint64_t completionId) {
    if (completionId == 0) {
        engine::Log::error("Rewarded video: a completion was reported with no completion id; not paid");
        return;
    }
    // insert yields false for a known id.
    if (!paid().insert(completionId).second) return;
    CoinBalance::add(CoinFigures::kRewardedVideo);
}
