#include "game/art/deer_poser.h"

#include "engine/anim/animator.h"
#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "game/art/deer_model.h"

void DeerPoser::onLateFrame() {
    if (const auto* animator = entity().getComponent<engine::Animator>()) {
        const int value = animator->getInteger(kParameter);
        if (value != response_) {
            response_ = value;
            seconds_ = 0;
        }
    }
    seconds_ += time().deltaTime;
    DeerModel::apply(DeerModel::find(entity()), DeerPose::forResponse(response_, seconds_));
}
