#pragma once
#include "engine/core/component.h"
#include "engine/core/operation_table.h"

namespace fw {

class ScreenText;

/// The controls hint at level start: the ScreenText of its object stays up for `showTime`
/// seconds of game time, fades out over `fadeTime`, then is hidden. `ShowHelp` by name brings it
/// back.
class HelpText : public engine::Behavior {
public:
    float showTime = 8;
    float fadeTime = 1;

    static void describe(engine::OperationTable& ops);
    void onWake() override;
    void onFrame() override;

    void ShowHelp();
    /// How visible the hint is now, 0..1.
    float visibility() const;

private:
    ScreenText* text_ = nullptr;
    float baseAlpha_ = 1;
    float shownFor_ = 0;
};

}  // namespace fw
