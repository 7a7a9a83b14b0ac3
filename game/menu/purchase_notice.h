#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/data/weapon_catalogue.h"

/// A short "Bought!" on the store when a weapon becomes owned: it watches the weapons' owned
/// flags and shows its text for kSeconds (unscaled) after one turns to 1.
class PurchaseNotice : public engine::Behavior {
  public:
    static constexpr float kSeconds = 1.5f;
    engine::Handle<engine::Text> text;

    void onStart() override;
    void onFrame() override;

  private:
    std::array<bool, WeaponCatalogue::kCount> owned() const;

    std::array<bool, WeaponCatalogue::kCount> owned_{};
    double shownUntil_ = -1;
};
