/*
 * Recolours a Text late in each frame to contrast with the topmost visible image behind it, using
 * the same tinted colour the renderer paints.
 */
#include "engine/ui/contrast_text.h"

#include "engine/core/entity.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

Color ContrastText::letterColourOn(Color picture) {
    const Color c = picture.clamped();
    const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return luma > 0.5f ? kDark : kLight;
}

void ContrastText::onLateFrame() {
    const Image* shown = nullptr;
    for (const Handle<Image>& b : backgrounds) {
        // There is no break: the list runs bottom first, so the last match is the one on top.
        if (b && b->enabled() && b->entity().activeInHierarchy()) shown = b.get();
    }
    Text* text = entity().getComponent<Text>();
    if (!shown || !text) return;
    Color picture = shown->drawColor();
    if (const auto* control = shown->entity().getComponent<Selectable>()) picture = picture * control->tint();
    const Color letters = letterColourOn(picture);
    // The text keeps its own alpha, so a fade is not undone.
    text->color = {letters.r, letters.g, letters.b, text->color.a};
}

}  // namespace engine
