#pragma once
#include <cstdint>
#include <string>

namespace engine {
class PreferenceStore;
class Runtime;
}  // namespace engine

/// How a level run ended, as its panels show it.
enum class RunOutcome { None, Won, Lost };

/// The figures of the summary line.
struct RunFigures {
    RunOutcome outcome = RunOutcome::None;
    int level = 0;
    /// Counted kills: the level's target minus the animals still to hunt.
    int kills = 0;
    /// The animals still to hunt (the on-screen count).
    int remaining = 0;
    int coins = 0;
    float timeLeft = 0;
    /// Seconds of the level's countdown used so far.
    float timePlayed = 0;
    float hitPoints = 0;
    /// Countable animals (not tagged "Not Flesh") still alive in the level.
    int countableLeft = 0;
    /// A level is running (the gameplay scene's player exists).
    bool inLevel = false;
};

/// The state a run ends in, for --dump-state, the summary line and replay checks: the
/// preference store, the panels shown with their texts, and the player's hit points, coins,
/// remaining count and time left.
class RunState {
  public:
    /// Won once the mission-complete panel shows, lost once the game-over panel does.
    static RunOutcome outcome(const engine::Runtime& runtime);
    static RunFigures figures(const engine::Runtime& runtime);
    /// The state as JSON with its keys sorted: compact (the hashed form) or indented for people.
    static std::string json(const engine::Runtime& runtime, const engine::PreferenceStore& store,
                            long long frames, bool indented);
    /// FNV-1a of the text, as 16 hex digits.
    static std::string hash(const std::string& text);
    /// "outcome=won level=3 kills=10 coins=420 time_left=61.25"
    static std::string summaryLine(const RunFigures& figures);
};
