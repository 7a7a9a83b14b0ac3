/*
 * Builds the deer's state machine and clips from one table, so state names, lengths and looping
 * agree between the two. The controller links each state except death directly to each other
 * state, on "Response" equalling the target's number: four sources with four targets each give 16
 * transitions. Clips are made anew for each player, while the controller is built once and shared.
 */
#include "game/wildlife/deer_animation.h"

#include <string>
#include <string_view>

namespace {

struct DeerState {
    const char* name;
    int response;
    float length;
    bool loop;
};

// clang-format off
constexpr DeerState kStates[] = {
    {"Idle",  1, 2.0f, true},
    {"Walk",  2, 1.2f, true},
    {"Run",   3, 0.6f, true},
    {"Hit",   4, 0.5f, false},
    {"Death", 6, 1.5f, false},
};
// clang-format on
constexpr const char* kDeathState = "Death";
constexpr const char* kHitState = "Hit";

engine::AnimatorController build() {
    engine::AnimatorController c;
    c.parameters.push_back({"Response", engine::AnimatorParameterType::Int, 1});
    c.defaultState = kStates[0].name;
    for (const DeerState& s : kStates) c.states.push_back({s.name, s.name, s.length, 1, s.loop});
    // Per-state moves rather than any-state ones, so nothing leads out of death.
    for (const DeerState& from : kStates) {
        // string_view compares the text; comparing the two char pointers would test addresses
        // instead.
        if (from.name == std::string_view(kDeathState)) continue;
        for (const DeerState& to : kStates) {
            // No state gets a move to itself, so holding "Response" at 3 gives Run no transition
            // to take.
            if (&from == &to) continue;
            c.transitions.push_back(
                {from.name,
                 to.name,
                 {{"Response", engine::AnimatorConditionMode::Equals, static_cast<float>(to.response)}}});
        }
    }
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> DeerAnimation::controller() {
    static const auto shared = std::make_shared<const engine::AnimatorController>(build());
    return shared;
}

void DeerAnimation::addClips(engine::ClipPlayer& player) {
    for (const DeerState& s : kStates) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = s.name;
        clip->length = s.length;
        clip->wrapMode = s.loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
        if (clip->name == kHitState) clip->events.push_back({kKickTime, "Kick", {}});
        player.addClip(std::move(clip));
    }
}
