#pragma once
#include <array>
#include <string>

#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/ui/text.h"

class HuntStanding;

/// The level's countdown on the "ScriptManager" object: counts the time limit down in game
/// time, shows it as minutes and seconds, loses the level when it runs out, and keeps the
/// figures of the game-over, mission-complete and pause panels (time played, kills, coins)
/// current.
class TimeScript : public engine::Behavior {
public:
    /// The countdown's start value in seconds; the level's time limit replaces it at start.
    float initailtime = 200;
    /// Seconds left; never below 0 at the end of a frame.
    float totalTime = 0;
    engine::Handle<engine::Text> timer;
    /// Counted kills so far: the target minus the animals still to hunt.
    int Result = 0;
    /// Game-over [0], mission-complete [1] and pause [2] panel figures.
    std::array<engine::Handle<engine::Text>, 3> CoinsText;
    float TimePlayed = 0;
    std::array<engine::Handle<engine::Text>, 3> ShowTime;
    std::array<engine::Handle<engine::Text>, 3> Killed;
    /// The player on "FPS Player", found at start: it lives as long as the level.
    engine::Handle<HuntStanding> FP;

    static void describe(engine::OperationTable& ops);
    void onStart() override;
    void onFrame() override;

    void timeByLevel();
    void Execution();
    void UpdateLevelTimer(float totalSeconds);
    void ShowFinalTimerAfterFailed(float TimePlays);
    void ShowFinalTimerAfterWin(float TimePlays2);
    void ShowFinalTimerPause(float TimePlays3);

    /// Seconds as the clock shows them: whole minutes, then seconds rounded half to even with
    /// two digits ("2:05" for 125.4, "1:00" for 59.5).
    static std::string clockForm(float seconds);

private:
    void figures(HuntStanding& p, int level);
};
