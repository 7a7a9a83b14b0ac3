#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

/// Marks the level the play button would start: after each frame's work the button of the
/// level saved under "SelectLevel" wears `chosen`, every other one `normal`.
class LevelChoiceHighlight : public engine::Behavior {
  public:
    /// The level buttons' pictures, by level index.
    std::vector<engine::Handle<engine::Image>> buttons;
    engine::Color normal, chosen;

    void onLateFrame() override;
};
