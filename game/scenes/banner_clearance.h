#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

/// Keeps the play screen's top-centre read-outs (time, ammunition, a kill's card) readable
/// while the network shows a banner at the top of the screen, as it does from "Next" on: each
/// moved place steps down by the banner's height, in the canvas's units, and goes back when the
/// banner is hidden. Places are taken with their authored positions.
class BannerClearance : public engine::Behavior {
  public:
    engine::Handle<engine::Canvas> canvas;

    /// Moves `place` with the banner from its position now.
    void add(engine::RectTransform& place);

    void onLateFrame() override;

    /// How far top-anchored places must step down, in canvas units, for the visible banners
    /// that lie at the top of a canvas of `canvasSize` units: the lowest banner edge, 0 for none.
    static float topStrip(engine::Vector2 canvasSize);

  private:
    struct Moved {
        engine::Handle<engine::RectTransform> place;
        engine::Vector2 authored;
    };
    std::vector<Moved> moved_;
    float shown_ = 0;
};
