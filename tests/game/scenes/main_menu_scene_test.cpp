#include "game/scenes/main_menu_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/ads/ad_screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game/data/weapon_catalogue.h"
#include "game/menu/weapons_rotation.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

// Every binding of the scene names an operation its target offers with an argument it takes:
// a misspelt name or a wrong argument would only show as a logged error at the first touch.
TEST(MainMenuScene, EveryControlIsBoundToAnOperationOfTheMenu) {
    MenuFixture f;
    f.start();
    std::vector<const engine::Binding*> bindings;
    for (auto* b : f.rt.findObjectsOfType<engine::Button>(true)) {
        for (const auto& binding : b->onClick) bindings.push_back(&binding);
    }
    for (auto* t : f.rt.findObjectsOfType<engine::Toggle>(true)) {
        for (const auto& binding : t->onValueChanged) bindings.push_back(&binding);
    }
    EXPECT_GT(bindings.size(), 60u);
    for (const engine::Binding* b : bindings) {
        ASSERT_TRUE(b->target) << b->operation;
        // The quality button and the tilt toggle work components of their own, which the level's
        // settings share.
        const std::pair<std::string_view, std::string_view> kOwnComponents[] = {
            {"NextQuality", "QualityButton"},
            {"TiltAimingToggleFunc", "TiltAimingSetting"},
        };
        const bool own = std::ranges::any_of(kOwnComponents, [&](const auto& c) {
            return b->operation == c.first && b->target->type().name == c.second;
        });
        if (!own) {
            EXPECT_EQ(b->target.get(), &f.menu()) << b->operation;
        }
        EXPECT_NE(b->target->type().operations.find(b->operation), nullptr) << b->operation;
    }
}

TEST(MainMenuScene, ItIsBuildIndexZeroNamedMainMenueAndStartsOnTheMainPanelAlone) {
    MenuFixture f;
    EXPECT_EQ(f.rt.sceneIndex("Main Menue"), 0);
    f.start();
    EXPECT_EQ(f.shownPanels(), std::set<std::string>{"MainPanel"});
}

// On phones from 4:3 to 19.5:9 every panel fills the screen and everything on it lies on it.
TEST(MainMenuScene, EveryPanelFillsTheScreenAndItsControlsLieOnEveryPhone) {
    MenuFixture f;
    f.start();
    for (engine::Vector2 size : {engine::Vector2{1024, 768}, {1280, 720}, {2340, 1080}}) {
        f.rt.getSystem<engine::UiSystem>()->setScreenSize(size);
        for (auto panel : MenuFixture::allPanels()) {
            engine::Entity& p = *(f.menu().*panel);
            const engine::Rect whole = p.getComponent<engine::RectTransform>()->screenRect();
            EXPECT_TRUE(std::abs(whole.x) < 0.5f && std::abs(whole.y) < 0.5f && std::abs(whole.width - size.x) < 0.5f &&
                        std::abs(whole.height - size.y) < 0.5f)
                << p.name() << " at " << size.x << " x " << size.y;
            for (auto* rt : p.getComponentsInChildren<engine::RectTransform>(true)) {
                const engine::Rect r = rt->screenRect();
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= size.x + 0.5f && r.yMax() <= size.y + 0.5f)
                    << rt->entity().name() << " at " << size.x << " x " << size.y;
            }
        }
    }
}

// The controls and texts laid side by side on a panel (or on its dialog box) never overlap: a
// touch meant for one would land on another, or a text would hide behind a button.
TEST(MainMenuScene, NoTwoControlsOrTextsOfAPanelOverlap) {
    MenuFixture f;
    f.start();
    auto laidOut = [](const engine::Entity& e) {
        return e.getComponent<engine::Selectable>() || e.getComponent<engine::Text>();
    };
    for (auto panel : MenuFixture::allPanels()) {
        std::vector<engine::RectTransform*> items;
        for (engine::Transform* child : (f.menu().*panel)->transform().children()) {
            std::vector<engine::Transform*> layer = {child};
            if (child->entity().name().ends_with(" Box")) layer = child->children();
            for (engine::Transform* t : layer) {
                if (laidOut(t->entity())) items.push_back(t->entity().getComponent<engine::RectTransform>());
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                const engine::Rect a = items[i]->rect(), b = items[j]->rect();
                const bool overlap = a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
                EXPECT_FALSE(overlap) << items[i]->entity().name() << " and " << items[j]->entity().name();
            }
        }
    }
}

// No two texts drawn anywhere on a panel lie on each other, in each of its states: the vault
// with every weapon locked and with every one owned, the levels locked and open, the store's
// "Bought!" shown. A locked weapon's words over its name, or a level's label under its lock,
// would read as neither.
TEST(MainMenuScene, NoTwoTextsOfAPanelLieOnEachOtherInAnyOfItsStates) {
    MenuFixture f;
    f.start();
    MainMenue& m = f.menu();
    const auto isAncestor = [](const engine::Entity* a, const engine::Entity* b) {
        for (const engine::Transform* t = b->transform().parent(); t; t = t->parent())
            if (&t->entity() == a) return true;
        return false;
    };
    const auto check = [&](engine::Entity& panel, const std::string& state) {
        std::vector<engine::RectTransform*> texts;
        for (auto* rt : panel.getComponentsInChildren<engine::RectTransform>(false)) {
            const auto* t = rt->entity().getComponent<engine::Text>();
            if (t && t->enabled() && !t->text.empty()) texts.push_back(rt);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                if (isAncestor(&texts[i]->entity(), &texts[j]->entity())) continue;
                const engine::Rect a = texts[i]->rect(), b = texts[j]->rect();
                const bool overlap = a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
                EXPECT_FALSE(overlap) << state << ": " << texts[i]->entity().name() << " and "
                                      << texts[j]->entity().name();
            }
        }
    };
    for (bool locked : {true, false}) {
        for (const auto& cover : m.UnEquipeButtons) cover->setActive(locked);
        for (const auto& lock : m.LevelLocks) lock->setActive(locked);
        for (auto panel : MenuFixture::allPanels()) {
            f.showOnly({panel});
            f.step(1);
            if (panel == &MainMenue::StorePanel) m.StorePanel->transform().find("Bought Text")->entity().setActive(true);
            check(*(m.*panel), (m.*panel)->name() + (locked ? " (locked)" : " (owned)"));
        }
    }
}

// The menu shows its banner at the bottom's middle from the start until a level loads: no
// control of the panels it shows over lies under it, on any phone.
TEST(MainMenuScene, NoControlOfThePanelsUnderTheBannerLiesBeneathIt) {
    MenuFixture f;
    f.start();
    for (engine::Vector2 size : {engine::Vector2{1024, 768}, {1280, 720}, {2340, 1080}}) {
        f.rt.getSystem<engine::UiSystem>()->setScreenSize(size);
        const float point = size.y / engine::AdScreen::kPointsTall;
        const engine::Rect banner{(size.x - engine::AdScreen::kBannerWidth * point) / 2,
                                  size.y - engine::AdScreen::kBannerHeight * point,
                                  engine::AdScreen::kBannerWidth * point, engine::AdScreen::kBannerHeight * point};
        for (auto panel : {&MainMenue::MainPanel, &MainMenue::VaultPanel, &MainMenue::StorePanel,
                           &MainMenue::LevelManagerPanel}) {
            for (auto* s : (f.menu().*panel)->getComponentsInChildren<engine::Selectable>(true)) {
                const engine::Rect r = s->entity().getComponent<engine::RectTransform>()->screenRect();
                const bool under = r.x < banner.xMax() && banner.x < r.xMax() && r.y < banner.yMax() && banner.y < r.yMax();
                EXPECT_FALSE(under) << s->entity().name() << " at " << size.x << " x " << size.y;
            }
        }
    }
}

TEST(MainMenuScene, TheStoreHasItsSevenPricedWeaponsOnTheTurntableAndSeventeenLockedLevels) {
    std::vector<std::string> dressed;
    MainMenuScene::Settings s;
    s.dressWeaponModel = [&](engine::Entity& model) { dressed.push_back(model.name()); };
    MenuFixture f(s);
    MainMenue& m = f.start();
    ASSERT_EQ(m.WeaponsArray.size(), 7u);
    const std::vector<int> prices = {0, 300, 600, 1000, 1500, 2500, 800};
    EXPECT_EQ(m.WeaponPrices, prices);
    for (size_t slot = 0; slot < 7; ++slot) {
        const std::string name(WeaponCatalogue::kWeapons[slot].name);
        EXPECT_EQ(m.WeaponsArray[slot]->name(), name);
        EXPECT_NE(m.WeaponsArray[slot]->getComponent<WeaponsRotation>(), nullptr);
        EXPECT_EQ(m.AllWeapons[slot]->name(), name);
        EXPECT_EQ(dressed[slot], name);
    }
    EXPECT_EQ(m.WeaponInfoValues.size(), 7u);
    EXPECT_EQ(m.Lock.size(), 7u);
    EXPECT_EQ(m.EquipeButtons.size(), 7u);
    EXPECT_EQ(m.UnEquipeButtons.size(), 7u);
    EXPECT_EQ(m.LevelLocks.size(), 17u);
    EXPECT_EQ(m.CoinsText.size(), 4u);
    EXPECT_FLOAT_EQ(m.SensitivitySlider->maxValue(), 10.0f);
    EXPECT_FLOAT_EQ(m.MusicSlider->maxValue(), 1.0f);
    EXPECT_FLOAT_EQ(m.SensitivitySlider->minValue(), 0.0f);
}

}  // namespace
