#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

class HuntStanding;
class TimeScript;
namespace engine {
class Text;
}

/// The words an end panel adds to its figures: on a loss why it was lost, and on either what
/// this level paid (the kills' coins, and the completion's on a first win) beside the balance.
/// Brought up to date each frame the panel is shown, so they hold whatever order the level's end
/// came in.
class EndPanelWords : public engine::Behavior {
public:
    /// Why the level was lost; null on the won panel.
    engine::Handle<engine::Text> reason;
    /// What the level paid.
    engine::Handle<engine::Text> paid;
    engine::Handle<TimeScript> timer;
    engine::Handle<HuntStanding> player;
    /// True on the won panel.
    bool won = false;

    /// Why a level ends lost: the time ran out, else the player died, else a shot or an aim
    /// the level forbids (an animal not to be hunted, a person).
    static std::string_view lossReason(float timeLeft, float hitPoints);
    /// "+330 (3 × 10 + 300)": the coins of `kills` kills and, when `completion`, of the
    /// level's first completion.
    static std::string paidLine(int kills, bool completion);

    void onStart() override;
    void onFrame() override;

private:
    bool completedBefore_ = false;
};
