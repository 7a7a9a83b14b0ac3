#pragma once
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

/// An on / off switch: a click flips it. Each change runs onValueChanged, giving bindings that
/// pass the control's value the new state as a bool.
class Toggle : public Selectable {
  public:
    std::vector<Binding> onValueChanged;
    /// The tick mark: enabled exactly while the toggle is on.
    Handle<Graphic> checkmark;

    bool isOn() const { return isOn_; }
    /// Sets the state; a change (not a repeat of the same state) runs onValueChanged.
    void setIsOn(bool on);
    /// Sets the state without running onValueChanged (restoring saved settings).
    void setIsOnWithoutNotify(bool on);

    /// Shows or hides the checkmark to match the state.
    void onEnable() override;

  protected:
    void click() override { setIsOn(!isOn_); }

  private:
    void showCheckmark() const;
    bool isOn_ = true;
};

}  // namespace engine
