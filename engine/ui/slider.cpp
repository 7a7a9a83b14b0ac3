/*
 * Turns pointer positions and direct assignments into a value fitted to the range. A press or drag
 * goes through moveTo to a 0..1 share, then through setNormalizedValue to setValue, which runs the
 * bindings only if the fitted value differs.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::fit(float v) const {
    // The ends may be set in reverse order, and std::clamp is undefined when its low bound exceeds
    // its high one.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // std::clamp would let NaN through, since comparisons with NaN are false.
    if (std::isnan(v)) v = minValue_;
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float value) {
    value_ = fit(value);
}

void Slider::setValue(float value) {
    const float next = fit(value);
    if (next == value_) return;
    value_ = next;
    // Iterates over a copy, so a binding may edit onValueChanged while it runs.
    const std::vector<Binding> bindings = onValueChanged;
    for (const Binding& b : bindings) b.invoke(Arg{value_});
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    setValue(value_);
}

float Slider::normalizedValue() const {
    return maxValue_ == minValue_ ? 0.0f : (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::moveTo(Vector2 canvasPoint) {
    const RectTransform* rt = entity().getComponent<RectTransform>();
    if (!rt || !isInteractive()) return;
    const Rect r = rt->rect();
    // With r.x 100 and width 200, a point at x 150 gives 0.25; a zero width would divide by zero.
    if (r.width > 0) setNormalizedValue(std::clamp((canvasPoint.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::pointerDown(Vector2 canvasPoint) {
    Selectable::pointerDown(canvasPoint);
    moveTo(canvasPoint);
}

// A slider keeps following a drag that leaves it, as a thumb slipping off the track expects.
void Slider::pointerDrag(Vector2 canvasPoint, bool inside) {
    Selectable::pointerDrag(canvasPoint, inside);
    moveTo(canvasPoint);
}

}  // namespace engine
