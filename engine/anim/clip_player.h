#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

/// The playback of one clip in a ClipPlayer. Scripts tune speed, wrap mode and layer; time and
/// weight are the player's (read them, e.g. to draw or blend).
struct ClipState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    /// Default uses the player's wrapMode.
    WrapMode wrapMode = WrapMode::Default;
    /// Play and crossFade stop or fade out only the other clips of the same layer.
    int layer = 0;
    /// Seconds played since the clip started, counted across passes (a loop's second pass
    /// starts at its length).
    float time = 0;
    float weight = 0;
    bool playing = false;

  private:
    friend class ClipPlayer;
    float fadeTarget = 0;
    float fadeSpeed = 0;  // weight per second; 0 = not fading
};

/// Legacy clip playback on an entity: named clips, each with speed, wrap mode and layer; play,
/// cross-fade, stop; clip events sent as messages to the entity. The AnimationSystem steps it
/// once per frame with scaled time.
class ClipPlayer : public Component {
  public:
    /// Fade length crossFade uses when none is given, in seconds.
    static constexpr float kDefaultFadeLength = 0.3f;

    /// Wrap mode of every clip whose own mode is Default; Default here means Once.
    WrapMode wrapMode = WrapMode::Default;

    /// Adds a clip under its own name or the name given (replacing a clip of that name), stopped.
    /// The reference stays valid as more clips are added.
    ClipState& addClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = {});
    /// The clip of that name, or nullptr with an error logged.
    ClipState* state(const std::string& name);
    const std::deque<ClipState>& states() const { return states_; }

    /// Starts the clip at full weight and stops the other clips of its layer. A clip that is
    /// already playing keeps its time. False (error logged) for an unknown name.
    bool play(const std::string& name);
    /// Fades the clip in over fadeLength seconds and the other clips of its layer out, stopping
    /// them when their weight reaches 0; a clip not playing starts from its beginning.
    bool crossFade(const std::string& name, float fadeLength = kDefaultFadeLength);
    /// Stops one clip (time back to 0), or every clip.
    void stop(const std::string& name);
    void stop();
    bool isPlaying(const std::string& name) const;
    /// True while any clip plays.
    bool isPlaying() const;

    /// Advances every playing clip by seconds (already scaled; negative speeds count as 0),
    /// sending each event whose time the step passes over, once per pass, after all clips moved.
    void step(float seconds);

  private:
    struct Due {
        std::string operation;
        Arg argument;
    };
    WrapMode modeOf(const ClipState& s) const;
    void start(ClipState& s);
    void advance(ClipState& s, float seconds, std::vector<Due>& due);
    static void collectEvents(const ClipState& s, WrapMode mode, float from, float to, bool includeEnd,
                              std::vector<Due>& due);

    std::deque<ClipState> states_;  // a deque: references from addClip stay valid
};

}  // namespace engine
