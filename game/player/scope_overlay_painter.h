#pragma once

namespace engine {
class Painter2D;
class Runtime;
}  // namespace engine

/// Paints the scope over the view while the scene's ScopeView shows it: the picture "scope"
/// (the black ring round the lens and the mil-dot reticle) centred on the aim in a square a
/// little taller than the screen, and black on either side of it. Without the picture the ring is
/// a plain black frame round a square.
class ScopeOverlayPainter {
  public:
    static void paint(engine::Runtime& runtime, engine::Painter2D& painter);
};
