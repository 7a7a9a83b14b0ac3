/*
 * Polls the keyboard each frame and writes "move" while a key is held; with none held nothing is
 * written.
 */
#include "game/wildlife/testanimator.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"

namespace {

struct KeyMove {
    engine::Key key;
    int move;
};
constexpr KeyMove kKeys[] = {{engine::Key::A, 1}, {engine::Key::B, 2}, {engine::Key::C, 3}};

}  // namespace

void Testanimator::onStart() {
    anime = entity().getComponent<engine::Animator>();
}

void Testanimator::onFrame() {
    auto* input = runtime().getSystem<engine::InputSystem>();
    if (!input || !anime) return;
    // No break: with A and C held, 1 is written, then 3.
    for (const KeyMove& k : kKeys) {
        if (input->devices().getKey(k.key)) anime->setInteger("move", k.move);
    }
}
