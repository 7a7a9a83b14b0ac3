// The gameplay scene's HUD and panels as a phone held sideways shows them: every control bound
// to an operation that exists, every part the player rig's components need in place.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/game_world.h"
#include "game/level/extra_work.h"
#include "game/player/fps_player.h"
#include "game/scenes/gameplay_scene.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace {

const engine::Rect kScreen{0, 0, 1280, 720};

class GameplaySceneLayout : public ::testing::Test {
  protected:
    GameplaySceneLayout() {
        engine::Prefs::setInt("SelectLevel", 0);
        world.rt.addScene({"Main Menue", nullptr, [](engine::Runtime&, std::any&) {}});
        world.rt.addScene(GameplayScene::builder({}));
        EXPECT_TRUE(world.rt.loadSceneNow(1));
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

    gametest::GameWorld world;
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

TEST_F(GameplaySceneLayout, EveryPanelFillsTheScreenAndEverythingLiesOnAPhoneHeldSideways) {
    for (engine::Entity* p : panels()) {
        EXPECT_TRUE(p->getComponent<engine::RectTransform>()->rect() == kScreen) << p->name();
    }
    for (engine::Entity* layer : layers()) {
        for (auto* rt : layer->getComponentsInChildren<engine::RectTransform>(true)) {
            const engine::Rect r = rt->rect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= kScreen.width && r.yMax() <= kScreen.height)
                << layer->name() << ": " << rt->entity().name() << " at " << r.x << ", " << r.y << " size "
                << r.width << " x " << r.height;
        }
    }
}

// Side by side on a panel or on the HUD, no control or text covers another: a touch meant for
// one would land on another, or a text would hide behind a button.
TEST_F(GameplaySceneLayout, NoTwoControlsOrTextsOfAPanelOrOfTheHudOverlap) {
    for (engine::Entity* layer : layers()) {
        std::vector<engine::RectTransform*> items;
        for (engine::Transform* child : layer->transform().children()) {
            const engine::Entity& e = child->entity();
            if (e.getComponent<engine::Selectable>() || e.getComponent<engine::Text>())
                items.push_back(e.getComponent<engine::RectTransform>());
        }
        EXPECT_GE(items.size(), 2u) << layer->name();
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                const engine::Rect a = items[i]->rect(), b = items[j]->rect();
                const bool overlap = a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
                EXPECT_FALSE(overlap) << layer->name() << ": " << items[i]->entity().name() << " and "
                                      << items[j]->entity().name();
            }
        }
    }
}

}  // namespace
