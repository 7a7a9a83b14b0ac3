#include "game/wildlife/dear_controller_script.h"

#include "engine/core/runtime.h"

namespace {
/// Seconds a dead deer lies before it is removed; the mission-complete call scheduled on its
/// death blow falls due before this.
constexpr float kBodyStayTime = 5;
}  // namespace

void DearControllerScript::describe(engine::OperationTable& ops) {
    ops.add("dieing", &DearControllerScript::dieing);
}

void DearControllerScript::dieing() {
    runtime().destroy(entity(), kBodyStayTime);
}
