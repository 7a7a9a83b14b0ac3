#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/input/touch_controls.h"

/// What a place of the play screen holds.
enum class HudPlaceKind {
    Label,        ///< a word naming the figure beside it
    Figure,       ///< a read-out the game writes
    Button,       ///< a HUD button of the scene's UI
    TouchButton,  ///< an on-screen control holding the input button of its name
    TouchStick,   ///< the move stick's resting place (it floats to the thumb)
    Hint,         ///< the room kept for the controls hint, a line of text (its bottom left corner
                  ///< at the place's left and bottom edges)
};

/// One place of the play screen: the screen point it hangs from (0..1 of width and height, y
/// up), its centre's offset from there and its size, in units of the 720-unit-tall reference
/// screen (a round touch control's size is its diameter). `text` is what a label or a button
/// says (empty for figures, which the game writes). A touch control holds the input button of
/// its name, or of `input` where two places would share a name (the touch button for the
/// plain pause input beside the HUD's Pause button).
struct HudPlace {
    std::string_view name;
    HudPlaceKind kind;
    std::string_view text;
    engine::Vector2 anchor;
    engine::Vector2 offset;
    engine::Vector2 size;
    std::string_view input = {};
};

/// The one layout of the play screen of a phone held sideways: the HUD's read-outs, labels
/// and buttons and the touch controls together, so none lands on another on any screen from
/// 4:3 to 19.5:9. Everything keeps kSafeMargin from the edges (rounded corners, cut-outs) and
/// every control is at least kMinimumControl across (about 9 mm on a phone).
class HudLayout {
  public:
    static constexpr float kSafeMargin = 16;
    /// 7 % of the 720-unit short side.
    static constexpr float kMinimumControl = 50.4f;
    /// The narrowest and widest screens the layout is made for, in reference units.
    static constexpr float kNarrowestWidth = 960, kWidestWidth = 1560;

    static std::span<const HudPlace> places();
    /// The place of that name; throws std::out_of_range for a name the table lacks.
    static const HudPlace& place(std::string_view name);
    /// The touch controls' share of the table, for engine::TouchControls::setLayout.
    static std::vector<engine::TouchControls::Placement> touchPlacements();
};
