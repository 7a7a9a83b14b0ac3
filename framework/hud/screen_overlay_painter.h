#pragma once
#include <string_view>

namespace engine {
class Painter2D;
class Runtime;
}  // namespace engine

namespace fw {

/// Draws every enabled ScreenOverlay over the view, in creation order (later ones on top), with
/// its colour clamped to 0..1. No picture files ship, so the start of the texture name picks a
/// drawn shape: "reticle_hit" and "hitmarker" four diagonal ticks, "crosshair" and any other
/// "reticle" a cross with an open centre, "dot" a round dot; anything else (the fades, the pain
/// flash) a filled rectangle. Without `reticles` (a panel hides the view they aim into) only the
/// filled ones are drawn.
class ScreenOverlayPainter {
  public:
    enum class Shape { Fill, Cross, HitMarker, Dot };
    static Shape shapeOf(std::string_view texture);
    static void paint(engine::Runtime& runtime, engine::Painter2D& painter, bool reticles = true);
};

}  // namespace fw
