/*
 * Both looks go through show, which toggles the first-person entity and records casting modes for
 * the other two parts, leaving their entities alone.
 */
#include "framework/camera/visible_body.h"

#include "engine/core/entity.h"

namespace fw {

void VisibleBody::describe(engine::OperationTable& ops) {
    ops.add("ShowFirstPersonBody", &VisibleBody::ShowFirstPersonBody);
    ops.add("ShowThirdPersonBody", &VisibleBody::ShowThirdPersonBody);
}

void VisibleBody::onStart() {
    show(true);
}

void VisibleBody::ShowFirstPersonBody() {
    show(true);
}
void VisibleBody::ShowThirdPersonBody() {
    show(false);
}

void VisibleBody::show(bool firstPerson) {
    if (fpBodyRenderer) fpBodyRenderer->setActive(firstPerson);
    // With shadowsOnly the full body still casts a shadow in first person.
    ShadowCasting full = firstPerson ? ShadowCasting::shadowsOnly : ShadowCasting::on;
    shadowBodyCasting = full;
    weaponCasting = full;
}

}  // namespace fw
