/*
 * Compares the weapons' saved owned flags with the previous frame's copy on each frame and, when
 * one turns from unset to set, opens a timed window during which the text's entity is active.
 */
#include "game/menu/purchase_notice.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

std::array<bool, WeaponCatalogue::kCount> PurchaseNotice::owned() const {
    std::array<bool, WeaponCatalogue::kCount> out{};
    for (int slot = 0; slot < WeaponCatalogue::kCount; ++slot)
        out[static_cast<size_t>(slot)] = engine::Prefs::getInt(std::string(WeaponCatalogue::at(slot).name)) == 1;
    return out;
}

void PurchaseNotice::onStart() {
    // Taking the copy here keeps weapons that were already owned from counting as new on the first
    // frame.
    owned_ = owned();
    if (text) text->entity().setActive(false);
}

void PurchaseNotice::onFrame() {
    const auto now = owned();
    const double t = time().unscaledTime;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] && !owned_[i]) shownUntil_ = t + kSeconds;
    }
    owned_ = now;
    if (text) text->entity().setActive(t < shownUntil_);
}
