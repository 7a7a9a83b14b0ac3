#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

class HuntTally;

/// The debrief line of an end panel: each time the panel is shown, the text on its object reads
/// the run's shooting record, beside the panel's own figures.
class DebriefText : public engine::Behavior {
public:
    /// The run's record; without one the line stays empty.
    engine::Handle<HuntTally> tally;
    /// Which of the record's two lines this text shows.
    int line = 0;

    void onEnable() override;
};
