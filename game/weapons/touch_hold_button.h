#pragma once
#include <string>

#include "engine/ui/selectable.h"

/// An on-screen control that holds a named input button for as long as a finger rests on it,
/// as the phone's fire button does for "Fire". Hidden or switched off, it lets go.
class TouchHoldButton : public engine::Selectable {
  public:
    /// The input button held while the control is pressed.
    std::string buttonName = "Fire";

    void onFrame() override;
    void onDisable() override;

  private:
    void hold(bool held);

    bool holding_ = false;
};
