#pragma once

namespace engine {
class Painter2D;
class Runtime;
struct PixelRect;
}  // namespace engine

namespace fw {

class ScreenText;

/// Draws every enabled ScreenText over the view, in creation order (later ones on top): one line
/// from its anchor point (its entity's x and y, 0..1 from the bottom left) moved by its pixel
/// offset (y up), in its colour clamped to 0..1, over a dark ring (`outline`, on unless turned
/// off) that fades with it. Font size and offset are given for a screen
/// 720 pixels high and scale with the screen.
class ScreenTextPainter {
  public:
    /// The box the line is set in on a screen of that size: painter pixels, top left origin,
    /// the line's bottom left corner at the anchor moved by the offset.
    static engine::PixelRect lineBox(const ScreenText& text, float screenWidth, float screenHeight);
    static void paint(engine::Runtime& runtime, engine::Painter2D& painter);
};

}  // namespace fw
