#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One input given to the game at the start of a frame, as a person gives it: a named button
/// held or let go, a named axis moved, the view turned to angles, an on-screen control pressed,
/// or the device's back key pressed (down this frame, up the next).
struct InputEvent {
    enum class Kind { Button, Axis, Look, LookRelease, Press, Back };
    /// The frame (0 = the first frame the run steps) whose input this is.
    long long frame = 0;
    Kind kind = Kind::Button;
    /// Button, axis or control name ("Sprint", "Vertical", "Play Button", "Mission Briefing/Play Button").
    std::string name;
    /// Button: held from this frame on (true) or let go (false).
    bool held = false;
    /// Axis: the value from this frame until the next event of the same axis.
    float value = 0;
    /// Look: the view's yaw (degrees, + turns right) and pitch (degrees, + looks up).
    float yaw = 0;
    float pitch = 0;

    bool operator==(const InputEvent&) const = default;
};

/// How a recorded or hand-written run starts.
struct RunStart {
    /// The level started directly, as --level does; nothing: the scene below.
    std::optional<int> level;
    /// The scene started by name when no level is given; empty: the first scene (the menu).
    std::string scene;
    bool offline = false;
    /// Automatic firing is off, as the settings toggle saves it: the trigger is the player's.
    bool manualFire = false;
};

/// A run's inputs on a timeline, with what it takes to play them again exactly: the seed, the
/// frame length and the start. Read from and written as JSON (docs/replay.md).
struct InputTimeline {
    uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;
    RunStart start;
    /// Frames the run lasts; nothing: until one second after the last event.
    std::optional<long long> frames;
    /// The state hash the recorded run ended with; a replay that ends otherwise says so.
    std::string endState;
    /// In frame order; events of one frame apply in their order.
    std::vector<InputEvent> events;

    /// The frames the run lasts.
    long long length() const;

    /// The timeline as JSON text, one event per line.
    std::string toJson() const;
    /// Reads a timeline; on a fault, nothing, and `error` says which event or field is wrong.
    static std::optional<InputTimeline> parse(std::string_view text, std::string& error);
    static std::optional<InputTimeline> load(const std::filesystem::path& file, std::string& error);
    /// Writes the timeline; false (and `error`) when the file cannot be written.
    bool save(const std::filesystem::path& file, std::string& error) const;
};
