#include "game/art/deer_poser.h"

#include "engine/anim/animator.h"
#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "game/art/deer_model.h"

void DeerPoser::onLateFrame() {
    if (const auto* animator = entity().getComponentInParent<engine::Animator>()) {
        // The state machine's state when it names a motion: death is final there, whatever
        // "Response" says later.
        const int value = DeerPose::responseOfState(animator->currentStateName())
                              .value_or(animator->getInteger(kParameter));
        if (value != response_) {
            response_ = value;
            seconds_ = 0;
        }
    }
    seconds_ += time().deltaTime;
    DeerModel::apply(DeerModel::find(entity()), DeerPose::forResponse(response_, seconds_));
}
