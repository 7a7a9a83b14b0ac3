#include "framework/hud/readout_text.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/number_format.h"
#include "framework/hud/screen_text.h"

namespace fw {

ScreenText* ReadoutText::target() const {
    return entity().getComponent<ScreenText>();
}

std::string ReadoutText::shownText() const {
    return prefix + engine::NumberFormat::general(number());
}

void ReadoutText::onWake() {
    if (ScreenText* text = target()) text->color = textColor;
}

void ReadoutText::onLateFrame() {
    float n = number();
    // NaN never equals itself; a read-out stuck on NaN would otherwise rewrite every frame.
    if (shown_ && (*shown_ == n || (std::isnan(n) && std::isnan(*shown_)))) return;
    shown_ = n;
    if (ScreenText* text = target()) text->text = shownText();
}

}  // namespace fw
