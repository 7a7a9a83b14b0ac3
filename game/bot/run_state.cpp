/*
 * Turns the live objects of a running game into plain figures and into a JSON text whose hash lets
 * two runs be compared. figures() reads the player, the animals and the countdown; json() takes
 * those figures and adds the preferences, panels and animals. Nothing is kept between calls, so
 * each result describes the moment it was asked for. hash() sees only the text, so a change in
 * what json() writes makes earlier hashes stop matching.
 */
#include "game/bot/run_state.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/json_text.h"
#include "game/data/selected_level.h"
#include "game/level/hunt_tally.h"
#include "game/level/time_script.h"
#include "game/player/fps_player.h"
#include "game/wildlife/character_damage.h"

using nlohmann::json;

namespace {

// A missing canvas or panel counts as not shown, and so does a panel that sits under a
// switched-off parent.
bool shown(const engine::Runtime& rt, const char* panel) {
    const engine::Entity* canvas = rt.find("Panels Canvas");
    const engine::Transform* p = canvas ? canvas->transform().find(panel) : nullptr;
    return p && p->entity().activeInHierarchy();
}

/// A panel: an element that covers its whole canvas.
bool isPanel(const engine::Entity& e) {
    // Anchors are fractions of the parent, and panels() passes only direct children of a canvas,
    // so 0 to 1 on both axes spans the whole canvas.
    const auto* r = e.getComponent<engine::RectTransform>();
    return r && r->anchorMin == engine::Vector2{0, 0} && r->anchorMax == engine::Vector2{1, 1};
}

json panels(const engine::Runtime& rt) {
    json out = json::array();
    for (engine::Canvas* canvas : rt.findObjectsOfType<engine::Canvas>()) {
        for (engine::Transform* child : canvas->transform().children()) {
            engine::Entity& panel = child->entity();
            if (!panel.activeInHierarchy() || !isPanel(panel)) continue;
            json texts = json::array();
            for (engine::Text* t : panel.getComponentsInChildren<engine::Text>()) texts.push_back(t->text);
            out.push_back({{"name", panel.name()}, {"texts", texts}});
        }
    }
    return out;
}

json prefs(const engine::PreferenceStore& store) {
    json out = json::object();
    for (const auto& [key, value] : store.snapshot()) {
        // Visiting stores a number as a JSON number and a string as a JSON string. The object
        // sorts its keys, so the snapshot's order does not reach the hash.
        std::visit([&, k = key](const auto& v) { out[k] = v; }, value);
    }
    return out;
}

json position(const engine::Vector3& p) {
    return json::array({p.x, p.y, p.z});
}

/// Where every animal of the level stands and how it fares: a replay that drifts shows here
/// first.
json animals(const engine::Runtime& rt) {
    json out = json::array();
    // Nothing is filtered by hit points or tag, unlike countableLeft. The array keeps the order
    // the runtime gives, so that order counts in the hash.
    for (const CharacterDamage* d : rt.findObjectsOfType<CharacterDamage>()) {
        const engine::Entity& e = d->entity();
        out.push_back({{"name", e.name()},
                       {"tag", e.tag()},
                       {"hitPoints", d->hitPoints},
                       {"position", position(e.transform().position())}});
    }
    return out;
}

const char* outcomeName(RunOutcome o) {
    switch (o) {
        case RunOutcome::Won:
            return "won";
        case RunOutcome::Lost:
            return "lost";
        case RunOutcome::None:
            break;
    }
    return "none";
}

}  // namespace

RunOutcome RunState::outcome(const engine::Runtime& rt) {
    // Tested first, so a run with both panels showing counts as won.
    if (shown(rt, "Mission Complete Panel")) return RunOutcome::Won;
    if (shown(rt, "Game Over Panel")) return RunOutcome::Lost;
    return RunOutcome::None;
}

RunFigures RunState::figures(const engine::Runtime& rt) {
    RunFigures f;
    f.outcome = outcome(rt);
    f.level = SelectedLevel::index();
    const engine::Entity* player = rt.find("FPS Player");
    if (const FPSPlayer* p = player ? player->getComponent<FPSPlayer>() : nullptr) {
        // A negative index turns into a huge one here, so the upper bound test refuses it too;
        // kills and remaining then stay 0.
        const size_t l = static_cast<size_t>(f.level);
        if (l < p->TotalEnemies.size() && l < p->currentEnemies.size()) {
            f.remaining = p->TotalEnemies[l];
            // Despite the names, currentEnemies is the target and TotalEnemies what is left: 10
            // and 4 give remaining 4 and kills 6.
            f.kills = p->currentEnemies[l] - f.remaining;
        }
        f.inLevel = true;
        f.coins = p->PlayerCoins;
        f.hitPoints = p->hitPoints;
    } else {
        // Without a player the saved balance stands in, while hit points, kills and remaining keep
        // their default of 0.
        f.coins = engine::Prefs::getInt("PlayerCoins");
    }
    for (const CharacterDamage* d : rt.findObjectsOfType<CharacterDamage>()) {
        if (d->hitPoints > 0 && !d->entity().compareTag("Not Flesh")) ++f.countableLeft;
    }
    if (const TimeScript* timer = rt.findObjectOfType<TimeScript>()) {
        f.timeLeft = timer->totalTime;
        f.timePlayed = timer->TimePlayed;
    }
    return f;
}

namespace {

/// The run's shooting record, as the end panels' debrief gives it.
nlohmann::json shooting(const engine::Runtime& rt) {
    const engine::Entity* player = rt.find("FPS Player");
    const HuntTally* tally = player ? player->getComponent<HuntTally>() : nullptr;
    // Becomes JSON null, so a player without a tally still has the "shooting" key.
    if (!tally) return nullptr;
    nlohmann::json zones = nlohmann::json::object();
    // The index doubles as the Zone value, so kZoneNames must keep the order of that enum.
    for (size_t i = 0; i < HuntTally::kZoneNames.size(); ++i)
        zones[std::string(HuntTally::kZoneNames[i])] = tally->hitsIn(static_cast<HuntTally::Zone>(i));
    return {{"shots", tally->shots()}, {"hits", tally->hits()}, {"longestHit", tally->longestHit()}, {"zones", zones}};
}

}  // namespace

std::string RunState::json(const engine::Runtime& rt, const engine::PreferenceStore& store, long long frames,
                           bool indented) {
    const RunFigures f = figures(rt);
    // The type is spelled out because plain json names the member function in here.
    const nlohmann::json state = {
        {"scene", rt.activeSceneName()},
        {"frames", frames},
        {"outcome", outcomeName(f.outcome)},
        {"prefs", prefs(store)},
        {"panels", panels(rt)},
        {"animals", animals(rt)},
        {"player", f.inLevel ? nlohmann::json{{"level", f.level},
                                              {"hitPoints", f.hitPoints},
                                              {"coins", f.coins},
                                              {"kills", f.kills},
                                              {"remaining", f.remaining},
                                              {"timeLeft", f.timeLeft},
                                              {"timePlayed", f.timePlayed},
                                              {"shooting", shooting(rt)}}
                             : nlohmann::json(nullptr)},
    };
    return indented ? JsonText::dump(state, "the run's state", 2) + "\n" : JsonText::dump(state, "the run's state");
}

std::string RunState::hash(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    // Bytes are read as unsigned: a signed 0xE9 would widen to 0xFFFFFFFFFFFFFFE9 and disturb the
    // upper bits of the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string RunState::summaryLine(const RunFigures& f) {
    char out[160];
    // Even the widest values, a time of 39 digits included, need about 120 characters, so the line
    // is not cut.
    std::snprintf(out, sizeof out, "outcome=%s level=%d kills=%d coins=%d time_left=%.2f",
                  outcomeName(f.outcome), f.level, f.kills, f.coins, static_cast<double>(f.timeLeft));
    return out;
}
