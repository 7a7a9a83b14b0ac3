/*
 * Builds the panels that lie over the play: pause, briefing and mission reminder, the two end
 * panels and the settings. buildPanels comes first, since it makes them all and stores the
 * settings panel in the player, where the other three builders find it to hang their controls
 * from. A button is tied to a component and the name of an operation on it, so renaming such an
 * operation means changing the string here too. Texts that change are handed on as pointers.
 */
#include "game/scenes/gameplay_scene_internal.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/device/handheld_play.h"
#include "game/device/tilt_aiming_setting.h"
#include "game/level/debrief_text.h"
#include "game/level/end_panel_words.h"
#include "game/level/extra_work.h"
#include "game/level/hunt_tally.h"
#include "game/level/time_script.h"
#include "game/menu/quality_button.h"
#include "game/npc/ai.h"
#include "game/player/fps_player.h"
#include "game/scenes/player_rig.h"
#include "game/scenes/ui_builder.h"
#include "game/weapons/player_weapons.h"

using engine::Entity;
using engine::Runtime;
using engine::Vector2;
using engine::Vector3;

namespace gameplay {

namespace {

// Lays out one settings row about `position`, the label 300 to the left and the slider 100 to the
// right. The name is also the word shown, so "Music" gives the entities "Music Label" and "Music
// Slider". No starting value is set here.
engine::Slider& slider(Runtime& rt, Entity& parent, const std::string& name, Vector2 position, float max) {
    UiBuilder ui(rt);
    ui.label(name + " Label", parent, {{position.x - 300, position.y}, kCentre, {240, 48}}, name, {28});
    return ui.slider(name + " Slider", parent, {{position.x + 100, position.y}, kCentre, {360, 52}}, 0, max);
}

/// The run's shooting record under an end panel's figures.
void debrief(Runtime& rt, Entity& p, const Built& b) {
    UiBuilder ui(rt);
    const char* names[] = {"Debrief", "Debrief Detail"};
    for (int i = 0; i < 2; ++i) {
        engine::Text& text = ui.label(
            names[i], p, {{0, -26.0f - 30.0f * static_cast<float>(i)}, kCentre, kDebriefSize}, "", {22});
        text.entity().addComponentWith<DebriefText>([&](DebriefText& d) {
            d.tally = b.rig.player->getComponent<HuntTally>();
            d.line = i;
        });
    }
}

/// The time, kills and coins of an end or pause panel, at position `slot` of the timer's arrays,
/// each figure with its word before it.
void figures(Runtime& rt, Entity& p, TimeScript& timer, size_t slot) {
    UiBuilder ui(rt);
    struct Row {
        const char* figure;
        const char* word;
        // A pointer to a member array of the timer, so that one loop can fill ShowTime, Killed and
        // CoinsText. `slot` must be below 3, the arrays' size.
        std::array<engine::Handle<engine::Text>, 3> TimeScript::*texts;
        const char* start;
    };
    const Row rows[] = {{"Time Played", "Time", &TimeScript::ShowTime, "0:00"},
                        {"Killed", "Kills", &TimeScript::Killed, "0"},
                        {"Coins", "Coins", &TimeScript::CoinsText, "0"}};
    float y = 120;
    // The rows come out at y 120, 70 and 20. Each word is right-aligned up to x -10 and each
    // figure left-aligned from x 10, so the pair stays together however long the figure grows.
    for (const Row& row : rows) {
        ui.label(std::string(row.figure) + " Label", p, {{-80, y}, kCentre, kFigureWordSize}, row.word, {28})
            .alignment = engine::TextAlignment::MiddleRight;
        engine::Text& figure = ui.label(row.figure, p, {{80, y}, kCentre, kFigureWordSize}, row.start, {30});
        figure.alignment = engine::TextAlignment::MiddleLeft;
        (timer.*row.texts)[slot] = &figure;
        y -= 50;
    }
}

/// An end panel's Restart, Home and (but on the last level) Next, centred on the panel.
void endButtons(Runtime& rt, Entity& panel, FPSPlayer& p, int level) {
    UiBuilder ui(rt);
    struct Row {
        const char* word;
        const char* operation;
    };
    std::vector<Row> rows = {{"Restart", "RestartFunc"}, {"Home", "HomeFunc"}};
    // Levels count from 0, so the last one is kLevelCount - 1.
    if (level < kLevelCount - 1) rows.push_back({"Next", "NextFunc"});
    // Centres the row for either count: three buttons have middle 1 and stand at -240, 0 and 240,
    // two have 0.5 and stand at -120 and 120.
    const float middle = static_cast<float>(rows.size() - 1) * 0.5f;
    for (size_t i = 0; i < rows.size(); ++i) {
        const float x = (static_cast<float>(i) - middle) * kEndButtonStep;
        ui.button(panel, rows[i].word, {{x, -120}}, kButtonColour, p, rows[i].operation);
    }
}

/// Why a loss was lost, under the panel's title, and what the level paid beside the balance.
void endWords(Runtime& rt, Entity& panel, const Built& b, bool won) {
    UiBuilder ui(rt);
    engine::Text* reason = nullptr;
    if (!won) reason = &ui.label("Game Over Reason", panel, {{0, 160}, kCentre, {640, 28}}, "", {26});
    // Level with the coins row of figures, whose y is 120 - 50 - 50 = 20, and to the right of it.
    engine::Text& paid = ui.label(won ? "Mission Complete Pay" : "Game Over Pay", panel,
                                  {{300, 20}, kCentre, {260, 44}}, "", {24});
    paid.alignment = engine::TextAlignment::MiddleLeft;
    paid.color = UiTheme::kMark;
    // The component sits on an entity of its own, not on the panel, and reaches the texts by
    // pointer; `reason` stays null on the won panel.
    rt.createEntity(won ? "Mission Complete Words" : "Game Over Words")
        .addComponentWith<EndPanelWords>([&](EndPanelWords& w) {
            w.reason = reason;
            w.paid = &paid;
            w.timer = b.timeScript;
            w.player = b.rig.fps;
            w.won = won;
        });
}

}  // namespace

// Needs b.rig.fps, b.extraWork and b.timeScript already set, as they are dereferenced without a
// check, and a `level` inside the catalogue, which it indexes directly.
void buildPanels(Runtime& rt, Entity& canvas, Built& b, int level) {
    UiBuilder ui(rt);
    FPSPlayer& p = *b.rig.fps;
    ExtraWork& w = *b.extraWork;
    // Made before the briefing, so the briefing its button opens lies above it and takes the
    // touches.
    Entity& pause = ui.panel("Pause Panel", canvas, kPanelColour, false);
    p.PausePanel = &pause;
    ui.label("Pause Title", pause, {{0, 200}, kCentre, kLineSize}, "Paused", {44});
    // Slot 2 of the timer's arrays is the pause panel's, 0 the lost panel's and 1 the won panel's.
    // Two panels sharing a slot would leave the timer holding just the later one's texts.
    figures(rt, pause, *b.timeScript, 2);
    ui.button(pause, "Resume", {{-240, -120}}, kButtonColour, p, "ResumeFunc");
    ui.button(pause, "Restart", {{0, -120}}, kButtonColour, p, "RestartFunc");
    ui.button(pause, "Home", {{240, -120}}, kButtonColour, p, "HomeFunc");
    ui.button(pause, "Briefing", {{0, -200}}, kButtonColour, w, "Level1Func");

    Entity& briefing = ui.panel("Mission Briefing", canvas, kPanelColour, true);
    w.MissionInfoPanel = &briefing;
    // Made empty and handed to the level set-up, while the reminder below takes its words from the
    // catalogue straight away.
    w.missionText = &ui.label("Mission Text", briefing, {{0, 80}, kCentre, kWideLineSize}, "", {34});
    ui.button(briefing, "Play", {{0, -80}}, kButtonColour, w, "PlayFunc");

    Entity& second = ui.panel("Mission Panel", canvas, kPanelColour, false);
    w.MissionPanel = &second;
    ui.label("Mission Reminder", second, {{0, 80}, kCentre, kWideLineSize},
             std::string(kLevelCatalogue[static_cast<size_t>(level)].missionText), {28});
    ui.button(second, "Continue", {{0, -80}}, kButtonColour, w, "MissionPlayFunc");

    Entity& lost = ui.panel("Game Over Panel", canvas, kPanelColour, false);
    p.GameOverPanelInstace = &lost;
    ui.label("Game Over Title", lost, {{0, 200}, kCentre, kLineSize}, "Mission Failed", {44});
    figures(rt, lost, *b.timeScript, 0);
    debrief(rt, lost, b);
    // Passing false adds the reason line at y 160, between the title at 200 and the first figure
    // at 120.
    endWords(rt, lost, b, false);
    // The last level has no level after it, won or lost.
    endButtons(rt, lost, p, level);

    Entity& won = ui.panel("Mission Complete Panel", canvas, kPanelColour, false);
    p.MissionCompletePanel = &won;
    ui.label("Mission Complete Title", won, {{0, 200}, kCentre, kLineSize}, "Mission Complete", {44});
    figures(rt, won, *b.timeScript, 1);
    debrief(rt, won, b);
    endWords(rt, won, b, true);
    endButtons(rt, won, p, level);

    Entity& settingsPanel = ui.panel("Setting Panel", canvas, kPanelColour, false);
    p.SettingPanel = &settingsPanel;
    // The menu's settings box and title round the level's controls, which hang from the panel.
    ui.box(ui.element("Settings Box", settingsPanel, {{0, -20}, kCentre, {900, 580}}));
    ui.label("Settings Title", settingsPanel, {{0, 225}, kCentre, {400, 60}}, "Settings", {UiTheme::kHeadingType});
    // The rows go down in steps of 70, from 150 to 10, and automatic firing takes the next one at
    // -60. Music and sound run from 0 to 1, sensitivity from 0 to 10.
    p.MusicSlider = &slider(rt, settingsPanel, "Music", {0, 150}, 1);
    p.SoundSlider = &slider(rt, settingsPanel, "Sound", {0, 80}, 1);
    p.SensitivitySlider = &slider(rt, settingsPanel, "Sensitivity", {0, 10}, 10);
    ui.button(settingsPanel, "Default", {{-160, -220}}, kButtonColour, p, "DefaultSliderValues");
    ui.button(settingsPanel, "Back", {{160, -220}}, kButtonColour, p, "BackSettingFunc");
}

// Keeps the sliders' columns, label at -300 and control at 100, so the toggle reads as one more
// row. p.SettingPanel must be set, as it is dereferenced at once.
void buildAutomaticFiringToggle(Runtime& rt, FPSPlayer& p) {
    UiBuilder ui(rt);
    Entity& settingsPanel = *p.SettingPanel;
    ui.label("Automatic Firing Label", settingsPanel, {{-300, -60}, kCentre, {240, 48}}, "Automatic Firing",
             {28});
    engine::Toggle& toggle = ui.toggle("Automatic Firing Toggle", settingsPanel, {{100, -60}, kCentre, {56, 56}});
    toggle.onValueChanged.push_back({&p, "AutomaticFiringToggleFunc"});
    p.AutomaticFiringToggle = &toggle;
}

/// Aiming by tilting the phone, right on the row under automatic firing; and what the phone does while the
/// level is played (screen awake, a buzz on each shot, the tilt turning the view).
void buildHandheldPlay(Runtime& rt, FPSPlayer& p, const PlayerRig& rig) {
    UiBuilder ui(rt);
    Entity& settingsPanel = *p.SettingPanel;
    ui.label("Tilt Aiming Label", settingsPanel, {{170, -135}, kCentre, {200, 48}}, "Tilt Aiming", {28});
    engine::Toggle& toggle = ui.toggle("Tilt Aiming Toggle", settingsPanel, {{330, -135}, kCentre, {56, 56}});
    Entity& box = toggle.entity();
    // The setting needs the toggle's address and the listener below needs the setting's, hence the
    // order toggle, setting, listener.
    auto& setting =
        box.addComponentWith<TiltAimingSetting>([&](TiltAimingSetting& s) { s.toggle = &toggle; });
    toggle.onValueChanged.push_back({&setting, "TiltAimingToggleFunc"});
    rt.createEntity("Handheld").addComponentWith<HandheldPlay>([&](HandheldPlay& h) {
        if (rig.weaponObj) h.weapons = rig.weaponObj->getComponent<PlayerWeapons>();
    });
}

/// The quality step's button in the level's settings, left on the row under automatic firing.
void buildQualityButton(Runtime& rt, FPSPlayer& p) {
    UiBuilder ui(rt);
    // At x -200 and 220 wide it spans -310 to -90, clear of the tilt label on the same row, which
    // starts at 70.
    Entity& e = ui.element("Quality Button", *p.SettingPanel, {{-200, -135}, kCentre, kButtonSize});
    ui.face(e, kButtonColour);
    engine::Text& text = ui.label("Quality Label", e, {{0, 0}, kCentre, kButtonSize}, "Quality", {26});
    // The click goes to a component on the button's own entity, so the parts are made in order of
    // need: the label, then QualityButton holding its address, then the button whose listener
    // holds QualityButton's.
    auto& quality = e.addComponentWith<QualityButton>([&](QualityButton& q) { q.label = &text; });
    e.addComponentWith<engine::Button>([&](engine::Button& b) {
        b.onClick.push_back({&quality, "NextQuality"});
    });
}

}  // namespace gameplay
