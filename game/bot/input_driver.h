#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "game/bot/input_timeline.h"

namespace fw {
class MouseLook;
}
namespace engine {
class Runtime;
}

/// Gives the game its input the way a person does, and keeps a log of it: named buttons and
/// axes through the engine's virtual input, the view turned through the look axes, on-screen
/// buttons pressed through their own bindings. The bot and a replayed file both drive the game
/// through it, so a recording replays exactly. It never changes game state by any other way.
class InputDriver {
  public:
    explicit InputDriver(engine::Runtime& runtime) : runtime_(runtime) {}

    /// The frame whose input is given next (its events carry this number).
    void setFrame(long long frame) { frame_ = frame; }
    long long frame() const { return frame_; }

    /// Applies one event (its frame is taken as given). An event that changes nothing (a button
    /// already held, an axis already at the value, the same look) is neither applied nor logged.
    void apply(InputEvent event);
    void button(const std::string& name, bool held);
    void axis(const std::string& name, float value);
    /// Turns the view to these angles and keeps it there (each frame's look axes) until the
    /// next look or releaseLook.
    void look(float yaw, float pitch);
    void releaseLook();
    /// Presses the topmost interactive on-screen button of that name ("Play Button"), or whose
    /// path ends so ("Mission Briefing/Play Button"). False (and an error logged) when there is none.
    bool press(const std::string& name);

    /// Right before each frame: writes the look axes that carry the view to the held look.
    void beforeStep();

    /// Every event applied so far, in order.
    const std::vector<InputEvent>& log() const { return log_; }
    /// Presses that found no button.
    int missedPresses() const { return missedPresses_; }

  private:
    struct Look {
        float yaw, pitch;
    };
    bool changes(const InputEvent& e) const;
    void record(const InputEvent& e);

    engine::Runtime& runtime_;
    long long frame_ = 0;
    std::unordered_map<std::string, bool> buttons_;
    std::unordered_map<std::string, float> axes_;
    std::optional<Look> look_;
    /// The view the look is steered through, found once (again when it reads as none).
    engine::Handle<fw::MouseLook> view_;
    /// The frame the back key went down, until it is let up in the next; -1 when up.
    long long backDownAt_ = -1;
    /// The look axes were written last frame and must be put back to rest.
    bool lookAxesSet_ = false;
    std::vector<InputEvent> log_;
    int missedPresses_ = 0;
};
