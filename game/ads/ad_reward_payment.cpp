#include "game/ads/ad_reward_payment.h"

#include "engine/prefs/prefs.h"
#include "game/menu/main_menue.h"

std::unordered_set<std::uint64_t>& AdRewardPayment::paid() {
    static std::unordered_set<std::uint64_t> ids;
    return ids;
}

void AdRewardPayment::Pay(std::uint64_t completionId) {
    if (!paid().insert(completionId).second) return;
    if (MainMenue* menu = MainMenue::instance()) {
        menu->Coins += kRewardCoins;
        menu->CoinsTextFunc();
        return;
    }
    engine::Prefs::setInt("PlayerCoins", engine::Prefs::getInt("PlayerCoins") + kRewardCoins);
}
