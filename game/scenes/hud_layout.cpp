#include "game/scenes/hud_layout.h"

#include <stdexcept>
#include <string>

namespace {

using K = HudPlaceKind;
constexpr engine::Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

// Top: the figures with their words, coins on the left, time in the middle with the ammunition
// under it, a kill's card and the menu's card under that, the deer left on the right. Down the right edge the
// HUD's buttons, and beside the lower two the buttons that stop the game without a panel (the
// plain pause and the menu inputs); the right thumb has the fire button and the actions round
// it; the left thumb the stick, sprint and the leans above it, the controls hint over those.
constexpr HudPlace kPlaces[] = {
    {"Coins Label", K::Label, "Coins", kTopLeft, {66, -38}, {100, 44}},
    {"Coins", K::Figure, "", kTopLeft, {176, -38}, {100, 44}},
    {"More Games", K::Button, "More Games", kTopLeft, {96, -104}, {160, 60}},
    {"Health Label", K::Label, "Health", kTopLeft, {66, -170}, {100, 44}},
    {"Health", K::Figure, "", kTopLeft, {176, -170}, {100, 44}},
    {"Time Label", K::Label, "Time", kTop, {-62, -38}, {104, 44}},
    {"Timer", K::Figure, "", kTop, {58, -38}, {120, 44}},
    {"Ammo Label", K::Label, "Ammo", kTop, {-62, -92}, {104, 40}},
    {"Ammo", K::Figure, "", kTop, {58, -92}, {120, 40}},
    {"Shot Card", K::Figure, "", kTop, {0, -154}, {320, 80}},
    {"Menu Card", K::Figure, "", kTop, {90, -244}, {250, 60}},
    {"Remaining Label", K::Label, "Deer left", kTopRight, {-176, -38}, {140, 44}},
    {"Remaining", K::Figure, "", kTopRight, {-56, -38}, {80, 44}},
    {"Pause", K::Button, "Pause", kTopRight, {-96, -100}, {160, 60}},
    {"Settings", K::Button, "Settings", kTopRight, {-96, -168}, {160, 60}},
    {"Vault", K::Button, "Vault", kTopRight, {-96, -236}, {160, 60}},
    {"Mission", K::Button, "Mission", kTopRight, {-96, -304}, {160, 60}},
    {"Freeze", K::TouchButton, "Freeze", kTopRight, {-230, -236}, {64, 64}, "Pause"},
    {"Menu", K::TouchButton, "Menu", kTopRight, {-230, -304}, {64, 64}},
    {"Fire", K::Button, "Fire", kBottomRight, {-116, 116}, {170, 170}},
    {"Grenade", K::Button, "Grenade", kBottomRight, {-540, 76}, {150, 72}},
    {"Reload", K::TouchButton, "Reload", kBottomRight, {-116, 300}, {88, 88}},
    {"Fire2", K::TouchButton, "Zoom", kBottomRight, {-250, 300}, {88, 88}},
    {"Jump", K::TouchButton, "Jump", kBottomRight, {-290, 76}, {96, 96}},
    {"Toggle Camera", K::TouchButton, "Camera", kBottomRight, {-290, 190}, {88, 88}},
    {"Crouch", K::TouchButton, "Crouch", kBottomRight, {-400, 76}, {96, 96}},
    {"Use", K::TouchButton, "Use", kBottomRight, {-400, 190}, {88, 88}},
    {"Bullet Time", K::TouchButton, "Slow-mo", kBottomRight, {-400, 300}, {88, 88}},
    {"Prone", K::TouchButton, "Prone", kBottomRight, {-540, 190}, {88, 88}},
    {"Fire Mode", K::TouchButton, "Mode", kBottomRight, {-540, 300}, {88, 88}},
    {"Move", K::TouchStick, "", kBottomLeft, {190, 170}, {220, 220}},
    {"Sprint", K::TouchButton, "Sprint", kBottomLeft, {80, 390}, {88, 88}},
    {"Lean Left", K::TouchButton, "Lean left", kBottomLeft, {180, 390}, {80, 80}},
    {"Lean Right", K::TouchButton, "Lean right", kBottomLeft, {272, 390}, {80, 80}},
    {"Help Text", K::Hint, "", kBottomLeft, {230, 500}, {420, 40}},
};

engine::TouchControls::Kind touchKind(HudPlaceKind k) {
    return k == K::TouchStick ? engine::TouchControls::Kind::Stick : engine::TouchControls::Kind::Button;
}

}  // namespace

std::span<const HudPlace> HudLayout::places() {
    return kPlaces;
}

const HudPlace& HudLayout::place(std::string_view name) {
    for (const HudPlace& p : kPlaces) {
        if (p.name == name) return p;
    }
    throw std::out_of_range("the play screen's layout has no place \"" + std::string(name) + "\"");
}

std::vector<engine::TouchControls::Placement> HudLayout::touchPlacements() {
    std::vector<engine::TouchControls::Placement> out;
    for (const HudPlace& p : kPlaces) {
        if (p.kind != K::TouchButton && p.kind != K::TouchStick) continue;
        out.push_back({std::string(p.input.empty() ? p.name : p.input), touchKind(p.kind), p.anchor, p.offset,
                       p.size.x * 0.5f, std::string(p.text)});
    }
    return out;
}
