#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AdPlatform;
class Canvas;
class Painter2D;
class Runtime;
class TouchControls;
class UiSystem;

/// Paints the UI model: every element of every active canvas in the UiSystem's drawing order
/// except the canvases below the one of the topmost full-screen cover (a panel hides the HUD),
/// at its rectangle scaled from the 1280 x 720 reference to the screen. Images fill their
/// rectangle in their colour clamped to 0..1 (times the state tint of a control on the same
/// object: a pressed button darkens), texts set in their font size scaled like the canvas,
/// sliders as a track, a fill and a knob. An image whose sprite names a picture of the
/// painter's atlas draws that picture tinted by its colour (in nine parts when the image has a
/// slice border: a frame); other sprites are procedural shapes
/// (see shapeRadius) or a plain rectangle of the colour.
class UiRenderer {
public:
    /// Corner radius in canvas units for an image's sprite name: "rounded" and "panel" get
    /// soft corners, "pill" and "circle" are fully round (-1: half the shorter side), others 0.
    static float shapeRadius(std::string_view sprite);
    /// The picture names the runtime's images ask for (active or not) that are neither a
    /// shape of shapeRadius's nor a picture `isPicture` knows, each once, in the objects'
    /// order. An empty sprite (a plain rectangle) is never one. Such an image would draw a plain
    /// rectangle of its colour: the scene's loader reports them.
    static std::vector<std::string> unknownPictures(const Runtime& runtime,
                                                    const std::function<bool(std::string_view)>& isPicture);
    /// Paints the whole UI into the painter (sized to the screen) as the frame's picture has it:
    /// UiSystem's frameDrawOrder() and frameCover(), worked out in the render phase.
    static void paint(const UiSystem& ui, Painter2D& painter);
    /// Paints the on-screen touch controls when they are shown (visible, and no panel over the
    /// view suspending them): translucent rings that brighten while held, the stick's knob
    /// where the thumb has it, and each button's icon (the picture "Touch NAME") with its
    /// caption (or name) under it in a ring of 40 px radius or more, or without an icon the
    /// caption alone in the middle.
    static void paintTouchControls(const TouchControls& controls, Painter2D& painter);
    /// Paints what the ad stand-ins show, over everything (AdScreen's layout): each banner on
    /// screen as a pale strip, and the full-screen ad opaque over the game with its "Test ad"
    /// mark, title, a rewarded video's countdown and, once offered, a close button.
    static void paintAds(const AdPlatform& ads, Painter2D& painter);
};

}  // namespace engine
