#pragma once
#include <vector>

#include "engine/core/binding.h"
#include "engine/ui/selectable.h"

namespace engine {

/// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging on it
/// moves the value to the pointer. Each change runs onValueChanged, giving bindings that pass
/// the control's value the new value as a float.
class Slider : public Selectable {
  public:
    std::vector<Binding> onValueChanged;
    /// How it is drawn: the track, the part of it up to the value, and the knob at the value
    /// (each times the control's state tint).
    Color trackColor{0.15f, 0.15f, 0.15f, 0.85f};
    Color fillColor{0.95f, 0.65f, 0.15f, 1};
    Color knobColor{0.96f, 0.96f, 0.96f, 1};

    float value() const { return value_; }
    /// Sets the value clamped to the range (rounded to the nearest whole number with
    /// wholeNumbers; NaN goes to the minimum); a change runs onValueChanged.
    void setValue(float value);
    /// As setValue without running onValueChanged (restoring saved settings).
    void setValueWithoutNotify(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Changing the range or the rounding re-fits the value, which counts as a change.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    /// Where the value sits in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void pointerDown(Vector2 canvasPoint) override;
    void pointerDrag(Vector2 canvasPoint, bool inside) override;

  private:
    float fit(float v) const;
    void moveTo(Vector2 canvasPoint);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
