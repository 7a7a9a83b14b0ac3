#pragma once
#include "engine/core/system.h"
#include "engine/input/input_state.h"
#include "engine/input/virtual_input.h"

namespace engine {

/// The input of the frame: raw devices and the named virtual buttons and axes over them. At the
/// start of each frame it makes everything fed since the last frame current.
class InputSystem : public System {
  public:
    InputSystem() : virtual_(devices_) {}
    InputSystem(const InputSystem&) = delete;

    /// Where the window and tests feed device events, and where scripts read raw devices.
    InputState& devices() { return devices_; }
    const InputState& devices() const { return devices_; }
    /// The named buttons and axes scripts read and the bot presses.
    VirtualInput& virtualInput() { return virtual_; }
    const VirtualInput& virtualInput() const { return virtual_; }

    /// Makes the devices' and the named inputs' fed events this frame's state.
    void onInput(Runtime&) override {
        devices_.advanceFrame();
        virtual_.advanceFrame();
    }

  private:
    InputState devices_;
    VirtualInput virtual_;
};

}  // namespace engine
