#pragma once
#include <string_view>

#include "engine/core/math/color.h"

/// The one look of every screen, menu and level alike (docs/art-direction.md says it in
/// words): the palette, the frames' pictures and how much of their edge is kept, the sizes of
/// type and the spacing. Every panel, box, button, slider and toggle the scenes build takes its
/// colours and frame from here, so the menu's settings and the level's are one design.
class UiTheme {
  public:
    // --- palette: a dusk forest, a blaze-orange call to action, bone-white type --------------
    /// Behind a menu panel: deep forest.
    static constexpr engine::Color kBackdrop{0.07f, 0.11f, 0.07f, 1};
    /// Over the woods or the menu behind a box or a level's panel: most of it dimmed.
    static constexpr engine::Color kDim{0, 0, 0, 0.65f};
    /// A button: moss green (its frame darkens its rim).
    static constexpr engine::Color kButton{0.22f, 0.34f, 0.18f, 1};
    /// The one action a screen leads to (Play, Buy, Free Coins): blaze orange.
    static constexpr engine::Color kAccent{0.85f, 0.55f, 0.15f, 1};
    /// A control's mark when on (a toggle's tick).
    static constexpr engine::Color kMark{0.95f, 0.65f, 0.15f, 1};
    /// A slider's track (a lighter moss, so it reads on a box), its fill and its knob.
    static constexpr engine::Color kTrack{0.34f, 0.42f, 0.32f, 1};
    static constexpr engine::Color kKnob{0.96f, 0.95f, 0.9f, 1};
    /// Whatever is not for sale yet or not reached: near black, see-through.
    static constexpr engine::Color kCover{0.05f, 0.05f, 0.05f, 0.8f};
    /// A level not yet reached.
    static constexpr engine::Color kLocked{0.13f, 0.17f, 0.12f, 1};
    /// Words: bone white; the HUD's words beside its figures a quieter straw.
    static constexpr engine::Color kText{0.96f, 0.95f, 0.9f, 1};
    static constexpr engine::Color kQuietText{0.93f, 0.88f, 0.7f, 1};

    // --- frames: pictures of the recipes, drawn in nine parts -------------------------------
    /// A box's frame (its own colours: dark green glass, a brass rim).
    static constexpr std::string_view kBoxFrame = "Frame Box";
    /// A button's and a toggle's frame, white inside so the button's colour shows, its rim darker.
    static constexpr std::string_view kButtonFrame = "Frame Button";
    /// The pictures' pixels kept at their size round the edge (their corner radius and rim).
    static constexpr float kFrameEdge = 14;

    // --- type sizes (reference-screen units) and spacing ------------------------------------
    static constexpr int kTitleType = 72, kHeadingType = 40, kBodyType = 28, kButtonType = 26, kSmallType = 22;
    /// Between rows of a box's controls, and between a box's edge and what it holds.
    static constexpr float kRowGap = 70, kMargin = 30;
};
