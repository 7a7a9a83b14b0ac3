/*
 * Exercises the pause menu on a runtime holding a tagged fake player and an empty panel. Enabling
 * or disabling the menu must show or hide the panel, and calling an entry by name must end in the
 * matching request on the fake player's list.
 */
#include "framework/hud/pause_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.h"
#include "tests/framework/fake_player.h"

using namespace engine;

namespace {

class PauseMenuTest : public ::testing::Test {
protected:
    PauseMenuTest() {
        // The menu is never handed this player; the entity just carries the name and tag of one.
        Entity& p = rt.createEntity("FPS Player");
        p.setTag("Player");
        player = &p.addComponent<FakePlayer>();
        panel = &rt.createEntity("menu panel");
        menu = &rt.createEntity("camera parent").addComponentWith<fw::PauseMenu>([&](fw::PauseMenu& m) {
            m.menuPanel = panel;
        });
    }
    Runtime rt;
    FakePlayer* player = nullptr;
    Entity* panel = nullptr;
    fw::PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, StartsHiddenAndShowsItsPanelWhileEnabled) {
    // Lets a frame pass first, so the hidden state is read after the menu has had its chance to
    // start.
    rt.step(1.0f / 60);
    EXPECT_FALSE(menu->enabled());
    EXPECT_FALSE(panel->activeSelf());
    menu->setEnabled(true);
    EXPECT_TRUE(panel->activeSelf());
    menu->setEnabled(false);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PauseMenuTest, EntriesReachThePlayerByName) {
    struct Entry {
        const char* operation;
        std::vector<std::string> calls;
    };
    const Entry entries[] = {
        {"RestartMap", {"RestartMap"}}, {"Eat", {"UpdateHunger -25"}}, {"Drink", {"UpdateThirst -25"}}};
    for (const Entry& e : entries) {
        // Emptied for each entry, so the comparison sees that entry's requests alone.
        player->calls.clear();
        EXPECT_TRUE(menu->callOperation(e.operation)) << e.operation;
        EXPECT_EQ(player->calls, e.calls) << e.operation;
    }
}

}  // namespace
