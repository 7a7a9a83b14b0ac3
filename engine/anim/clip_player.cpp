/*
 * Moves each playing clip's time and weight forward once per step and sends the clip events passed
 * on the way as messages to the entity. Calls such as play, crossFade and stop just set flags,
 * weights and fade targets on the states; advance turns those into motion at the next step. Time
 * grows across passes instead of wrapping, so collectEvents can tell from a time span alone which
 * passes it touches. Layers run side by side, because starting a clip affects no layer but its
 * own.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace engine {

// The clip must not be null: its name and wrap mode are read before the pointer is moved.
// Replacing assigns into the existing element, so earlier references to that name stay valid but
// now show the new clip, stopped.
ClipState& ClipPlayer::addClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
    ClipState fresh;
    fresh.name = name.empty() ? clip->name : name;
    fresh.wrapMode = clip->wrapMode;
    fresh.clip = std::move(clip);
    for (ClipState& s : states_) {
        if (s.name == fresh.name) return s = std::move(fresh);
    }
    return states_.emplace_back(std::move(fresh));
}

ClipState* ClipPlayer::state(const std::string& name) {
    for (ClipState& s : states_) {
        if (s.name == name) return &s;
    }
    Log::error("ClipPlayer on '" + entity().name() + "' has no clip named '" + name + "'");
    return nullptr;
}

// The state's own mode wins, then the player's, then Once.
WrapMode ClipPlayer::modeOf(const ClipState& s) const {
    WrapMode mode = s.wrapMode != WrapMode::Default ? s.wrapMode : wrapMode;
    if (mode == WrapMode::Default) mode = WrapMode::Once;
    // A clip without length has no passes to repeat.
    if (s.clip->length <= 0 && mode != WrapMode::Once) mode = WrapMode::ClampForever;
    return mode;
}

// A clip still fading out counts as playing, so fading back to it continues from its current time
// instead of jumping to the start.
void ClipPlayer::start(ClipState& s) {
    if (!s.playing) s.time = 0;
    s.playing = true;
}

bool ClipPlayer::play(const std::string& name) {
    ClipState* target = state(name);
    if (!target) return false;
    for (ClipState& s : states_) {
        if (&s != target && s.layer == target->layer) {
            s.playing = false;
            s.time = 0;
            s.weight = 0;
        }
    }
    start(*target);
    target->weight = target->fadeTarget = 1;
    target->fadeSpeed = 0;
    return true;
}

bool ClipPlayer::crossFade(const std::string& name, float fadeLength) {
    // Also keeps the division by fadeLength below from dividing by zero.
    if (fadeLength <= 0) return play(name);
    ClipState* target = state(name);
    if (!target) return false;
    for (ClipState& s : states_) {
        if (s.layer != target->layer) continue;
        s.fadeTarget = &s == target ? 1.0f : 0.0f;
        // The rate covers the full weight range: a fadeLength of 0.5 gives 2 per second, so a 0.1
        // s step moves the weight by 0.2. A clip already at weight 0.5 therefore fades out in half
        // the time.
        s.fadeSpeed = 1.0f / fadeLength;
    }
    start(*target);
    return true;
}

void ClipPlayer::stop(const std::string& name) {
    if (ClipState* s = state(name)) {
        s->playing = false;
        s->time = s->weight = s->fadeSpeed = 0;
    }
}

void ClipPlayer::stop() {
    for (ClipState& s : states_) {
        s.playing = false;
        s.time = s.weight = s.fadeSpeed = 0;
    }
}

// Unlike state(), an unknown name gives false without logging. A clip held at its end by
// ClampForever still counts as playing.
bool ClipPlayer::isPlaying(const std::string& name) const {
    for (const ClipState& s : states_) {
        if (s.name == name) return s.playing;
    }
    return false;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

// Events due in the raw time span [from, to): once per pass, so a loop or a ping-pong fires an
// event again on every pass, and a step that jumps over an event time still fires it.
void ClipPlayer::collectEvents(const ClipState& s, WrapMode mode, float from, float to, bool includeEnd,
                               std::vector<Due>& due) {
    const float length = s.clip->length;
    auto take = [&](const AnimationEvent& e, float at) {
        // An event exactly at `to` is left to the next step, which starts there, so it fires once.
        // An ending clip has no such next step, hence includeEnd.
        if (at >= from && (at < to || (includeEnd && at <= to))) due.push_back({e.operation, e.argument});
    };
    for (const AnimationEvent& e : s.clip->events) {
        if (mode == WrapMode::Once || mode == WrapMode::ClampForever) {
            take(e, e.time);
            continue;
        }
        // Above 0 here, since modeOf never lets a clip without length repeat.
        const float period = mode == WrapMode::PingPong ? 2 * length : length;
        // Starts one period early so that an event at the very end of a pass is found. With length
        // 2 and the span 4 to 4.5, base starts at 2 and an event at 2 fires at 4; starting at base
        // 4 would miss it.
        for (float base = std::floor(std::max(0.0f, from - period) / period) * period; base < to;
             base += period) {
            take(e, base + e.time);
            // The way back passes each event again, except those at the turning points.
            if (mode == WrapMode::PingPong && e.time > 0 && e.time < length) take(e, base + period - e.time);
        }
    }
}

void ClipPlayer::advance(ClipState& s, float seconds, std::vector<Due>& due) {
    if (s.fadeSpeed > 0) {
        float stepWeight = s.fadeSpeed * seconds;
        s.weight = s.fadeTarget > s.weight ? std::min(s.fadeTarget, s.weight + stepWeight)
                                           : std::max(s.fadeTarget, s.weight - stepWeight);
        if (s.weight == s.fadeTarget) s.fadeSpeed = 0;
        // A finished fade-out returns before time moves, so the clip sends no events in that step.
        if (s.weight <= 0 && s.fadeTarget <= 0) {
            s.playing = false;
            s.time = 0;
            return;
        }
    }
    const WrapMode mode = modeOf(s);
    const float length = s.clip->length;
    const float from = s.time;
    float to = from + seconds * std::max(0.0f, s.speed);
    const bool ends = mode == WrapMode::Once || mode == WrapMode::ClampForever;
    // Testing `from` makes this true for one step only: a clamped clip stays at its length
    // afterwards and does not fire its end events again. With length 1, from 0.9 and a 0.2 s step,
    // `to` is cut to 1 and an event at 1 still fires.
    const bool reachesEnd = ends && to >= length && from < length;
    if (ends) to = std::min(to, length);
    if (to > from || reachesEnd) collectEvents(s, mode, from, to, reachesEnd, due);
    s.time = to;
    if (mode == WrapMode::Once && reachesEnd) {
        s.playing = false;
        s.time = s.weight = 0;
    }
}

// Messages go out in clip order, then in the order of each clip's event list, not sorted by time.
void ClipPlayer::step(float seconds) {
    std::vector<Due> due;
    for (ClipState& s : states_) {
        if (s.playing) advance(s, seconds, due);
    }
    // Sent after every clip has moved: a receiver may play, stop or destroy.
    for (const Due& d : due) entity().sendMessage(d.operation, d.argument);
}

}  // namespace engine
