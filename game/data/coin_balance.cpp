/*
 * The saved preference holds the figure, and a list of raw holder pointers carries changes to the
 * copies. `follow` registers a holder and its destructor removes it; `add` saves before it
 * notifies.
 */
#include "game/data/coin_balance.h"

#include <algorithm>
#include <vector>

#include "engine/prefs/prefs.h"

namespace {
std::vector<CoinBalance::Holder*>& live() {
    static std::vector<CoinBalance::Holder*> holders;
    return holders;
}
}  // namespace

void CoinBalance::Holder::follow(std::function<void(int)> update) {
    auto& all = live();
    // Following again keeps the holder's place and avoids a second call per change.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    update_ = std::move(update);
}

CoinBalance::Holder::~Holder() {
    auto& all = live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

int CoinBalance::stored() {
    return engine::Prefs::getInt("PlayerCoins");
}

int CoinBalance::add(int amount) {
    const int figure = stored() + amount;
    engine::Prefs::setInt("PlayerCoins", figure);
    // A holder may end another while it follows (a scene change): walk a copy, skip the gone.
    const std::vector<Holder*> now = live();
    // A holder that registers during this walk first hears the next change.
    for (Holder* h : now) {
        const auto& all = live();
        if (std::find(all.begin(), all.end(), h) != all.end() && h->update_) h->update_(figure);
    }
    return figure;
}

int CoinBalance::holders() {
    return static_cast<int>(live().size());
}
