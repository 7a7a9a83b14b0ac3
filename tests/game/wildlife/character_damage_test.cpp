/*
 * Checks what a hit on an animal does to the hunt: its hit points and reactions, the remaining
 * count, the coins, the markers and the delayed win or loss. A test builds a player for one level,
 * adds animals, runs a frame so that the components start, and then calls ApplyDamage directly
 * without any weapon. Results are read from the player's fields and panels, the scene's tags and
 * the preference store. The store and the world are shared by the cases inside a test, so the
 * looping tests set their values anew and empty the world before the next case.
 */
#include "game/wildlife/character_damage.h"

#include <gtest/gtest.h>

#include "engine/platform/ads/ad_platform.h"
#include "game/ads/ad_reward_payment.h"
#include "game/data/coin_balance.h"
#include "game/player/fps_player.h"
#include "game/player_panels.h"
#include "game/wildlife/dear_controller_script.h"
#include "game/game_world.h"

using engine::Prefs;

namespace {

// A player with its panels, the remaining-count text, "Head" and "arrow" markers and animals.
class CharacterDamageTest : public ::testing::Test {
protected:
    // Must run before animal() and the first frame, since the player takes its level and target
    // from what is set here.
    void build(int level, int target) {
        Prefs::setInt("SelectLevel", level);
        Prefs::setInt("LevelCompletes", 99);
        auto& rt = world.rt;
        engine::Runtime::WakeBatch batch(rt);
        player = &rt.createEntity("FPS Player").addComponentWith<FPSPlayer>([&](FPSPlayer& p) {
            // Seventeen entries cover level indices 0 to 16. The target goes into currentEnemies,
            // while TotalEnemies starts at zero and holds the number still to kill once the first
            // frame has run.
            p.currentEnemies.assign(17, target);
            p.TotalEnemies.assign(17, 0);
            p.removePrefabRoot = false;
        });
        gametest::addPlayerPanels(rt, *player);
        engine::Entity& count = rt.createEntity("Remaining");
        count.setTag("TotalEnemies");
        remaining = &count.addComponent<engine::Text>();
        // Two of each, so that losing one marker can be told apart from losing both.
        for (const char* tag : {"Head", "arrow", "Head", "arrow"}) rt.createEntity(tag).setTag(tag);
    }
    // No collider is needed because hits are delivered by call. Run a frame before hitting, so
    // that the components have started.
    CharacterDamage& animal(const char* tag, float hitPoints = 100) {
        engine::Entity& e = world.rt.createEntity("STAG");
        e.setTag(tag);
        e.addComponent<DearControllerScript>();
        return e.addComponentWith<CharacterDamage>([&](CharacterDamage& c) { c.hitPoints = hitPoints; });
    }
    static void hit(CharacterDamage& c, float damage) {
        c.ApplyDamage(damage, engine::Vector3::forward(), engine::Vector3::zero(), nullptr, true, false, nullptr, 0);
    }
    int markers(const char* tag) { return static_cast<int>(world.rt.findAllWithTag(tag).size()); }
    bool won() const { return player->MissionCompletePanel->activeSelf(); }
    bool lost() const { return player->GameOverPanelInstace->activeSelf(); }

    gametest::GameWorld world;
    FPSPlayer* player = nullptr;
    engine::Text* remaining = nullptr;
};

}  // namespace

TEST_F(CharacterDamageTest, ACountedKillPaysCountsDownAndCompletesThreeSecondsLater) {
    build(2, 2);
    CharacterDamage& first = animal("Flesh");
    CharacterDamage& second = animal("Flesh");
    world.frames(1);
    EXPECT_EQ(remaining->text, "2");
    EXPECT_EQ(first.CoinsPerHead, 10);

    hit(first, 60);
    auto* deer = first.entity().getComponent<DearControllerScript>();
    // 60 of 100 points are gone: the deer reacts to the hit but does not die, and nothing is paid
    // yet.
    EXPECT_TRUE(deer->getHit);
    EXPECT_EQ(deer->delay, 1.5f);
    EXPECT_FALSE(deer->die);
    EXPECT_EQ(player->PlayerCoins, 0);

    hit(first, 40);  // exactly the hit points left: 0 is dead
    EXPECT_TRUE(deer->die);
    EXPECT_EQ(player->TotalEnemies[2], 1);
    EXPECT_EQ(player->PlayerCoins, 10);
    EXPECT_EQ(player->PlayerCoinsText->text, "10");
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 10);
    EXPECT_EQ(remaining->text, "1");
    // Read straight after the hit with no frame between, so the markers must leave the tag search
    // within the same call.
    EXPECT_EQ(markers("Head"), 1);
    EXPECT_EQ(markers("arrow"), 1);

    hit(second, 500);
    EXPECT_EQ(remaining->text, "0");
    // 2.9 s and then 0.2 s more bracket the three-second delay, counted from the second kill,
    // which brought the count to 0.
    world.seconds(2.9f);
    EXPECT_FALSE(won());
    world.seconds(0.2f);
    EXPECT_TRUE(won());
    EXPECT_TRUE(second.entity().activeSelf()) << "the body lies 5 s, past the completion call";
}

// The count starts at 0 and goes to -1 and -2, so completion has to be tested as "zero or less"; a
// test for exactly zero would never fire here.
TEST_F(CharacterDamageTest, KillsBeyondTheTargetEachCompleteAgainAndGoBelowZero) {
    build(0, 0);
    CharacterDamage& a = animal("Flesh");
    CharacterDamage& b = animal("Flesh");
    world.frames(1);
    hit(a, 100);
    EXPECT_EQ(player->TotalEnemies[0], -1) << "a target of 0 completes on the first counted kill";
    hit(b, 100);
    EXPECT_EQ(player->TotalEnemies[0], -2);
    EXPECT_EQ(player->PlayerCoins, 20);
    // The delayed call is pending on the killed animal's own component, so a body removed before
    // three seconds would take the completion with it.
    EXPECT_TRUE(a.isInvoking("MissionCompleteFunc"));
    EXPECT_TRUE(b.isInvoking("MissionCompleteFunc"));
    world.seconds(3.1f);
    EXPECT_TRUE(won());
}

TEST_F(CharacterDamageTest, AnimalsThatMustNotBeShotCountNothingAndBreakTheRulesOfLevelsFiveAndSix) {
    struct Case {
        int level;
        bool lostAfterKill;     // 2.5 s after the kill
        bool lostOnDeadHit;     // at once, on a hit of the dead body
    };
    const Case cases[] = {{5, true, false}, {6, false, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        build(c.level, 3);
        CharacterDamage& forbidden = animal("Not Flesh");
        world.frames(1);
        hit(forbidden, 100);
        EXPECT_TRUE(forbidden.entity().getComponent<DearControllerScript>()->die);
        EXPECT_EQ(player->TotalEnemies[static_cast<size_t>(c.level)], 3);
        EXPECT_EQ(player->PlayerCoins, 0);
        EXPECT_EQ(markers("Head"), 1);
        EXPECT_EQ(markers("arrow"), 2) << "only a counted kill takes an arrow";
        // 2.4 s and then 2.6 s after the kill, either side of the 2.5 s delay.
        world.seconds(2.4f);
        EXPECT_FALSE(lost());
        world.seconds(0.2f);
        EXPECT_EQ(lost(), c.lostAfterKill);

        // Undoes a loss from the first part: with the panel hidden again, lost() reports just what
        // the next hit does, and time runs at normal speed for the later waits.
        world.rt.setTimeScale(1);
        player->GameOverPanelInstace->setActive(false);
        // The body is still lying there 2.6 s after death, so it can be hit again. At level 6 this
        // loses at once, without the delay of level 5.
        hit(forbidden, 10);
        EXPECT_EQ(lost(), c.lostOnDeadHit);
        EXPECT_EQ(markers("Head"), 0);
        EXPECT_EQ(markers("arrow"), 1);
        // Empties the world before the next case builds its own; leftover "Head" and "arrow"
        // entities would be added to its marker counts.
        for (auto& e : world.rt.entities()) world.rt.destroy(*e);
        world.frames(1);
    }
}

// Whatever the store holds meanwhile, a kill counts on a level that exists.
TEST_F(CharacterDamageTest, AKillWhileTheStoreHoldsNoLevelIndexCountsOnTheNearestLevel) {
    struct Case {
        int stored, counted;
    };
    for (const Case c : {Case{17, 16}, Case{-3, 0}}) {
        SCOPED_TRACE(c.stored);
        // The level is built with a valid index and the store is changed after the first frame, so
        // the kill itself meets the bad value: 17 is one past the last index and must count on 16,
        // and -3 on 0.
        build(c.counted, 2);
        CharacterDamage& deer = animal("Flesh");
        world.frames(1);
        Prefs::setInt("SelectLevel", c.stored);
        EXPECT_NO_THROW(hit(deer, 100));
        EXPECT_EQ(player->TotalEnemies[static_cast<size_t>(c.counted)], 1);
        EXPECT_EQ(remaining->text, "1");
        for (auto& e : world.rt.entities()) world.rt.destroy(*e);
        world.frames(1);
    }
}

TEST_F(CharacterDamageTest, NegativeDamageHealsWithTheHitReactionAndMissingMarkersChangeNothing) {
    build(1, 1);
    for (const char* tag : {"Head", "arrow"}) {
        for (auto* e : world.rt.findAllWithTag(tag)) world.rt.destroy(*e);
    }
    CharacterDamage& a = animal("Flesh", 50);
    world.frames(1);
    // 50 - (-30) = 80, so the next hit of 80 kills exactly and shows that the healed points were
    // real.
    hit(a, -30);
    EXPECT_EQ(a.hitPoints, 80);
    EXPECT_TRUE(a.entity().getComponent<DearControllerScript>()->getHit);
    hit(a, 80);
    EXPECT_EQ(player->TotalEnemies[1], 0);
    EXPECT_EQ(player->PlayerCoins, 10);
}

// A rewarded video can finish at any moment of a level; its coins must survive the kill and the
// completion that follow, in the store and on the player's own display.
TEST_F(CharacterDamageTest, ARewardPaidDuringALevelIsKeptByTheKillsAndTheCompletionAfterIt) {
    enum class PaidWhen { BeforeTheKill, BetweenKillAndCompletion, AfterTheCompletion };
    const PaidWhen cases[] = {PaidWhen::BeforeTheKill, PaidWhen::BetweenKillAndCompletion,
                              PaidWhen::AfterTheCompletion};
    for (PaidWhen when : cases) {
        SCOPED_TRACE(static_cast<int>(when));
        // Written before build() so that the player starts with 200 coins; it also wipes the total
        // left by the previous case.
        Prefs::setInt("PlayerCoins", 200);
        build(3, 1);
        // Has to follow build(), which stores 99 here.
        Prefs::setInt("LevelCompletes", 3);
        CharacterDamage& deer = animal("Flesh");
        world.frames(1);
        auto pay = [] { AdRewardPayment::Pay(engine::AdPlatform::newCompletionId()); };
        if (when == PaidWhen::BeforeTheKill) pay();
        hit(deer, 100);
        if (when == PaidWhen::BetweenKillAndCompletion) pay();
        world.seconds(3.1f);
        ASSERT_TRUE(won());
        if (when == PaidWhen::AfterTheCompletion) pay();
        // The total of 610 is the same whichever moment the reward is paid. A player writing back
        // an old copy of its coins would lose the reward from the store.
        EXPECT_EQ(Prefs::getInt("PlayerCoins"), 200 + 100 + 10 + 300);
        EXPECT_EQ(player->PlayerCoins, 610);
        EXPECT_EQ(player->PlayerCoinsText->text, "610");
        for (auto& e : world.rt.entities()) world.rt.destroy(*e);
        world.frames(1);
    }
}

// The death blow is accounted first: when the coins are paid the count is already down and the
// deer has not yet begun to die; then it dies.
TEST_F(CharacterDamageTest, AKillIsCountedAndPaidBeforeTheDeerBeginsToDie) {
    build(2, 2);
    CharacterDamage& deer = animal("Flesh");
    world.frames(1);
    auto* script = deer.entity().getComponent<DearControllerScript>();
    // The starting values are the opposite of what is expected, so a watcher that is never called
    // fails both checks.
    struct Seen {
        int remaining = -99;
        bool dying = true;
    } seen;
    CoinBalance::Holder watcher;
    // Runs in the middle of hit(), at the moment the coins change, and so catches an order that
    // cannot be seen once hit() has returned.
    watcher.follow([&](int) { seen = {player->TotalEnemies[2], script->die}; });
    hit(deer, 100);
    EXPECT_EQ(seen.remaining, 1);
    EXPECT_FALSE(seen.dying);
    EXPECT_TRUE(script->die);
}
