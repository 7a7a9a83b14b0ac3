// The gameplay scene's HUD and panels as a phone held sideways shows them: every control bound
// to an operation that exists, every part the player rig's components need in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/render/font.h"
#include "engine/render/painter_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/hud/help_text.h"
#include "framework/hud/screen_text.h"
#include "framework/hud/screen_text_painter.h"
#include "game/gameplay_world.h"
#include "game/level/extra_work.h"
#include "game/player/fps_player.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/hud_layout.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace {

class GameplaySceneLayout : public ::testing::Test {
  protected:
    GameplaySceneLayout() {
        world.rt.addSystem(
            std::make_unique<engine::TouchControls>(world.input->devices(), world.input->virtualInput()));
        EXPECT_TRUE(world.load(0));
        world.frames(1);
        player = world.rt.find("FPS Player")->getComponent<FPSPlayer>();
        work = world.rt.findWithTag("ScriptManager")->getComponent<ExtraWork>();
    }
    /// Every full-screen panel the level's components show and hide.
    std::vector<engine::Entity*> panels() const {
        return {work->MissionInfoPanel.get(),       work->MissionPanel.get(),
                player->PausePanel.get(),           player->GameOverPanelInstace.get(),
                player->MissionCompletePanel.get(), player->SettingPanel.get(),
                player->VaultPanel.get(),           player->UnEquipedPanel.get()};
    }
    /// The panels and the HUD: each a layer whose controls and texts lie side by side.
    std::vector<engine::Entity*> layers() const {
        std::vector<engine::Entity*> out = panels();
        out.push_back(world.rt.find("HUD Canvas"));
        return out;
    }
    std::vector<const engine::Binding*> bindings() {
        std::vector<const engine::Binding*> out;
        for (auto* b : world.rt.findObjectsOfType<engine::Button>(true))
            for (const auto& binding : b->onClick) out.push_back(&binding);
        for (auto* t : world.rt.findObjectsOfType<engine::Toggle>(true))
            for (const auto& binding : t->onValueChanged) out.push_back(&binding);
        for (auto* s : world.rt.findObjectsOfType<engine::Slider>(true))
            for (const auto& binding : s->onValueChanged) out.push_back(&binding);
        return out;
    }

    gametest::GameplayWorld world;
    FPSPlayer* player = nullptr;
    ExtraWork* work = nullptr;
};

TEST_F(GameplaySceneLayout, EveryControlIsBoundToAnOperationItsTargetOffers) {
    const std::vector<const engine::Binding*> all = bindings();
    EXPECT_GT(all.size(), 30u);
    for (const engine::Binding* b : all) {
        ASSERT_TRUE(b->target) << b->operation;
        EXPECT_NE(b->target->type().operations.find(b->operation), nullptr) << b->operation;
    }
}

// What the level, outcome, settings, vault and weapon operations need a button for.
TEST_F(GameplaySceneLayout, EveryButtonOperationOfTheLevelThePlayerAndTheWeaponsIsBound) {
    std::map<std::string, std::set<int>> bound;  // operation -> the int arguments it is bound with
    for (const engine::Binding* b : bindings()) {
        auto& args = bound[b->operation];
        if (const int* slot = std::get_if<int>(&b->argument)) args.insert(*slot);
    }
    for (const char* op :
         {"PlayFunc", "MissionStartFunc", "MissionPlayFunc", "Level1Func", "AdvertismentButtonDuringGameplay",
          "PauseFunc", "ResumeFunc", "RestartFunc", "HomeFunc", "NextFunc", "SettingFunc", "BackSettingFunc",
          "DefaultSliderValues", "AutomaticFiringToggleFunc", "VaultFunc", "VaultPlayFunc",
          "UnEquipedPanelVaultPanelBackFunc", "UnEquipedPanelVaultPanelPlayFunc", "GrenadeFireDownFunc"}) {
        EXPECT_TRUE(bound.contains(op)) << op;
    }
    const std::set<int> slots = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(bound["EquipedWeaponsFunc"], slots);
    EXPECT_EQ(bound["UnEquipedWeaponsFunc"], slots);
}

TEST_F(GameplaySceneLayout, ThePlayerRigHasEveryPanelControlAndPictureItsComponentsUse) {
    for (engine::Entity* p : panels()) ASSERT_NE(p, nullptr);
    EXPECT_TRUE(player->MusicSlider && player->SoundSlider && player->SensitivitySlider);
    EXPECT_TRUE(player->AutomaticFiringToggle);
    EXPECT_TRUE(player->PlayerCoinsText);
    ASSERT_EQ(player->EquipeButtons.size(), 7u);
    ASSERT_EQ(player->UnEquipeButtons.size(), 7u);
    for (size_t slot = 0; slot < 7; ++slot) {
        EXPECT_TRUE(player->EquipeButtons[slot]->getComponent<engine::Image>()) << slot;
        EXPECT_TRUE(player->UnEquipeButtons[slot]) << slot;
    }
    EXPECT_EQ(player->SoundMusicAudioSource.size(), 2u);
    EXPECT_FALSE(player->SoundMusicAudioClip.empty());
    EXPECT_TRUE(work->WarningPanel && work->missionText);
    auto* input = player->InputComponent.get();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->FireButton && input->AutomaticFiringRaycastStartPoint);
    auto* weapons = player->PlayerWeaponsComponent.get();
    ASSERT_NE(weapons, nullptr);
    EXPECT_TRUE(weapons->GrenadeCounterText);
    ASSERT_EQ(weapons->weaponOrder.size(), 7u);
    for (const auto& w : weapons->weaponOrder)
        EXPECT_TRUE(w->getComponent<WeaponBehavior>()->HeadshotImg) << w->name();
    EXPECT_NE(world.rt.findWithTag("PlayMode"), nullptr);
    EXPECT_NE(world.rt.findWithTag("TotalEnemies"), nullptr);
    EXPECT_NE(world.rt.findWithTag("PlayerHealth"), nullptr);
}

// Phones held sideways, from the squarest to the longest: 4:3, 16:9 and 19.5:9, at their own
// pixel sizes.
const engine::Vector2 kScreens[] = {{1024, 768}, {1920, 1080}, {2340, 1080}};

/// One thing a finger can meet or an eye must read, in screen pixels (y down).
struct Item {
    std::string name;
    engine::Rect rect;
    bool control;
    const engine::Entity* entity = nullptr;  // none for a touch control
};

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool isAncestor(const engine::Entity* a, const engine::Entity* b) {
    for (const engine::Transform* t = b ? b->transform().parent() : nullptr; t; t = t->parent()) {
        if (&t->entity() == a) return true;
    }
    return false;
}

bool drawnText(const engine::Entity& e) {
    const auto* t = e.getComponent<engine::Text>();
    return t && t->enabled() && !t->text.empty();
}

/// What a layer shows now: its direct children that are controls or texts ("top"), and every
/// text anywhere in it.
struct Shown {
    std::vector<Item> top, texts;
};

Shown shownOn(engine::Entity& layer) {
    Shown out;
    for (engine::Transform* child : layer.transform().children()) {
        const engine::Entity& e = child->entity();
        if (!e.activeInHierarchy()) continue;
        const bool control = e.getComponent<engine::Selectable>() != nullptr;
        if (control || drawnText(e))
            out.top.push_back({e.name(), e.getComponent<engine::RectTransform>()->screenRect(), control, &e});
    }
    for (auto* rt : layer.getComponentsInChildren<engine::RectTransform>(false)) {
        if (drawnText(rt->entity()))
            out.texts.push_back({rt->entity().name(), rt->screenRect(), false, &rt->entity()});
    }
    return out;
}

class GameplaySceneOnPhones : public GameplaySceneLayout {
  protected:
    void screen(engine::Vector2 size) {
        world.rt.getSystem<engine::UiSystem>()->setScreenSize(size);
        world.rt.getSystem<engine::TouchControls>()->setScreenSize(size);
    }
    /// The HUD's controls and texts with the touch controls (the stick at rest).
    std::vector<Item> hud() {
        std::vector<Item> items = shownOn(*world.rt.find("HUD Canvas")).top;
        for (const auto& c : world.rt.getSystem<engine::TouchControls>()->controls()) {
            if (c.kind == engine::TouchControls::Kind::Look) continue;
            items.push_back({"touch " + c.name,
                             {c.home.x - c.radius, c.home.y - c.radius, c.radius * 2, c.radius * 2}, true});
        }
        return items;
    }
    /// What the HUD shows now and then over the view, each as it shows: a kill's card and its
    /// coins, the too-close sign, the menu's card, and the controls hint in the room the layout
    /// keeps for it.
    std::vector<Item> notices(engine::Vector2 size) {
        std::vector<Item> out;
        engine::Transform& canvas = world.rt.find("HUD Canvas")->transform();
        for (const char* name : {"Shot Card", "Kill Reward", "Warning", "Menu Card"}) {
            engine::Transform* t = canvas.find(name);
            EXPECT_NE(t, nullptr) << name;
            if (!t) continue;
            t->entity().setActive(true);
            out.push_back({name, t->entity().getComponent<engine::RectTransform>()->screenRect(), false, &t->entity()});
        }
        const auto hints = world.rt.findObjectsOfType<fw::HelpText>();
        EXPECT_EQ(hints.size(), 1u);
        for (const fw::HelpText* hint : hints) {
            const engine::PixelRect line =
                fw::ScreenTextPainter::lineBox(*hint->entity().getComponent<fw::ScreenText>(), size.x, size.y);
            const float width = HudLayout::place("Help Text").size.x * size.y / 720;
            out.push_back({"controls hint", {line.x, line.y, width, line.height}, false});
        }
        return out;
    }
    /// Each of `these` apart from every one of `others`.
    void expectApartFrom(const std::vector<Item>& these, const std::vector<Item>& others, const std::string& where) {
        for (const Item& a : these) {
            for (const Item& b : others) {
                if (a.entity && a.entity == b.entity) continue;
                EXPECT_FALSE(overlap(a.rect, b.rect)) << where << ": " << a.name << " and " << b.name;
            }
        }
    }
    void expectApart(const std::vector<Item>& items, const std::string& where) {
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (isAncestor(items[i].entity, items[j].entity) || isAncestor(items[j].entity, items[i].entity))
                    continue;
                EXPECT_FALSE(overlap(items[i].rect, items[j].rect))
                    << where << ": " << items[i].name << " and " << items[j].name;
            }
        }
    }
    /// Inside the screen less the safe margin; controls at least the smallest a thumb hits.
    void expectOnScreenAndBigEnough(const std::vector<Item>& items, engine::Vector2 size, const std::string& where) {
        const float scale = size.y / 720, margin = HudLayout::kSafeMargin * scale - 0.5f;
        for (const Item& it : items) {
            const engine::Rect& r = it.rect;
            EXPECT_TRUE(r.x >= margin && r.y >= margin && r.xMax() <= size.x - margin && r.yMax() <= size.y - margin)
                << where << ": " << it.name << " at " << r.x << ", " << r.y << " size " << r.width << " x "
                << r.height;
            if (it.control) {
                EXPECT_GE(std::min(r.width, r.height), HudLayout::kMinimumControl * scale - 0.5f)
                    << where << ": " << it.name;
            }
        }
    }
    /// Every state a panel can be in: the vault with every weapon locked and with every one owned.
    template <class Check>
    void forEveryPanelState(Check check) {
        for (engine::Entity* p : panels()) {
            p->setActive(true);
            if (p == player->VaultPanel.get()) {
                for (bool locked : {true, false}) {
                    for (const auto& cover : player->UnEquipeButtons) cover->setActive(locked);
                    check(*p, p->name() + (locked ? " (all locked)" : " (all owned)"));
                }
            } else {
                check(*p, p->name());
            }
            p->setActive(false);
        }
    }
};

TEST_F(GameplaySceneOnPhones, EveryPanelFillsTheScreen) {
    for (engine::Vector2 size : kScreens) {
        screen(size);
        for (engine::Entity* p : panels()) {
            const engine::Rect r = p->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_TRUE(std::abs(r.x) < 0.5f && std::abs(r.y) < 0.5f && std::abs(r.width - size.x) < 0.5f &&
                        std::abs(r.height - size.y) < 0.5f)
                << p->name() << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
        }
    }
}

// The HUD in its every state (the fire button shown, as with automatic firing off) and the
// touch controls, laid out together: nothing lands on anything else, all of it inside the safe
// margins, every control big enough for a thumb.
TEST_F(GameplaySceneOnPhones, TheHudAndTheTouchControlsLieApartOnEveryPhone) {
    player->InputComponent->FireButton->setActive(true);
    for (engine::Vector2 size : kScreens) {
        screen(size);
        const std::string where = "HUD at " + std::to_string(int(size.x)) + " x " + std::to_string(int(size.y));
        const std::vector<Item> items = hud();
        EXPECT_GE(items.size(), 25u);
        expectApart(items, where);
        expectOnScreenAndBigEnough(items, size, where);
        expectApart(shownOn(*world.rt.find("HUD Canvas")).texts, where + " texts");
        const std::vector<Item> now = notices(size);
        expectApartFrom(now, items, where + " notices");
        expectOnScreenAndBigEnough(now, size, where + " notices");
    }
}

// The controls hint is one line of the framework's text; its room in the layout holds it.
TEST_F(GameplaySceneOnPhones, TheControlsHintFitsTheRoomKeptForIt) {
    const auto font = engine::Font::load(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    const auto hints = world.rt.findObjectsOfType<fw::HelpText>();
    ASSERT_EQ(hints.size(), 1u);
    const auto& line = *hints.front()->entity().getComponent<fw::ScreenText>();
    const HudPlace& room = HudLayout::place("Help Text");
    EXPECT_LE(font->lineWidth(line.text, line.fontSize), room.size.x - 8) << line.text;
    EXPECT_LE(line.fontSize * 1.4f, room.size.y);
}

// Side by side on a panel, in each of its states, no control or text covers another, and no
// text lies on another anywhere in it (a locked weapon's words over its name).
TEST_F(GameplaySceneOnPhones, NoTwoControlsOrTextsOfAPanelOverlapOnEveryPhone) {
    for (engine::Vector2 size : kScreens) {
        screen(size);
        forEveryPanelState([&](engine::Entity& panel, const std::string& state) {
            const std::string where = state + " at " + std::to_string(int(size.x)) + " x " + std::to_string(int(size.y));
            const Shown shown = shownOn(panel);
            EXPECT_GE(shown.top.size(), 2u) << where;
            expectApart(shown.top, where);
            expectApart(shown.texts, where + " texts");
            expectOnScreenAndBigEnough(shown.top, size, where);
        });
    }
}

// Every action a key has, as the input's own bindings list them, bullet time included, has a
// control a thumb can press: a touch button holding the same input, or the HUD's button that
// does the same (the grenade throw, the fire button while automatic firing is off, the pause
// panel the back key opens). A tap confirms a control itself, as Return does.
TEST_F(GameplaySceneOnPhones, EveryKeyedActionHasAControl) {
    const auto* touch = world.rt.getSystem<engine::TouchControls>();
    const std::map<std::string, std::string> hudButtons = {
        {"Fire", "Fire Button"}, {"Grenade", "Grenade Button"}, {"Cancel", "Pause Button"}};
    const std::vector<std::string> keyed = world.input->virtualInput().keyedButtons();
    EXPECT_GE(keyed.size(), 18u);
    for (const std::string& name : keyed) {
        if (name == "Submit") continue;
        if (auto hud = hudButtons.find(name); hud != hudButtons.end()) {
            EXPECT_NE(world.rt.find("HUD Canvas")->transform().find(hud->second), nullptr) << name;
        } else {
            EXPECT_NE(touch->find(name), nullptr) << name << " has no touch button";
        }
    }
    ASSERT_NE(touch->find("Move"), nullptr);
}

}  // namespace
