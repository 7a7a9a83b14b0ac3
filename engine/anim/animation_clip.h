#pragma once
#include <string>
#include <vector>

#include "engine/core/arg.h"

namespace engine {

/// What a clip does past its end. Default defers to the clip player's wrap mode.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

/// At `time` seconds into a pass, the clip player sends `operation` (with `argument`) as a message
/// to its entity.
struct AnimationEvent {
    float time = 0;
    std::string operation;
    Arg argument;
};

/// A legacy clip as the clip player sees it: a length in seconds, a wrap mode and its events.
/// The poses themselves belong to the renderer.
struct AnimationClip {
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
