/*
 * Takes the blows an animal receives and settles what its death means for the hunt. takeDamage
 * splits on the hit points left: a living body loses some, and the blow that empties them leads to
 * a counted or an uncounted kill by the "Not Flesh" tag, while a dead body only answers to the
 * corpse rule. The remaining counts live on the player's HuntStanding, one per level, and are
 * shared by the animals, so whichever kill uses up the count schedules the mission's completion.
 */
#include "game/wildlife/character_damage.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/ui/text.h"
#include "framework/npc/npc_brain_base.h"
#include "game/data/coin_balance.h"
#include "game/data/coin_figures.h"
#include "game/data/hunt_standing.h"
#include "game/data/level_catalogue.h"
#include "game/data/selected_level.h"
#include "game/wildlife/dear_controller_script.h"

// countedKill passes "MissionCompleteFunc" to invoke as a string, so the two spellings must stay
// the same.
void CharacterDamage::describe(engine::OperationTable& ops) {
    ops.add("MissionCompleteFunc", &CharacterDamage::MissionCompleteFunc);
    ops.add("Die", &CharacterDamage::Die);
}

void CharacterDamage::onEnable() {
    myTransform = &transform();
    if (!AIComponent) AIComponent = entity().getComponent<fw::NPCBrainBase>();
    initialHitPoints = hitPoints;
}

void CharacterDamage::onStart() {
    // Replaces whatever value the field held before the start, including its default of 20.
    CoinsPerHead = CoinFigures::kKill;
    if (engine::Entity* player = runtime().find("FPS Player"))
        FPSPlayerInstance = player->getComponent<HuntStanding>();
    TotalEnemiesTextInstance = runtime().findWithTag("TotalEnemies");
    showRemaining();
}

void CharacterDamage::takeDamage(const fw::Damage& blow) {
    if (hitPoints > 0) {
        hitWhileAlive(blow.amount);
    } else {
        hitWhileDead();
    }
}

void CharacterDamage::hitWhileAlive(float damage) {
    auto* deer = entity().getComponent<DearControllerScript>();
    if (deer) {
        deer->idle = false;
        deer->getHit = true;
        deer->delay = 1.5f;
    }
    // Clamped at zero: 100 hit points less 30 leave 70, while 20 less 1000 leave 0 and go on to
    // the kill.
    hitPoints = hitPoints - damage > 0 ? hitPoints - damage : 0;
    if (hitPoints > 0) return;
    stopBrain();
    if (entity().compareTag("Not Flesh")) {
        uncountedKill(deer);
    } else {
        countedKill(deer);
    }
}

void CharacterDamage::stopBrain() {
    // A dead NPC stops: its brain goes off (its routines with it), so it neither moves nor shoots,
    // and other NPCs drop it as a target.
    if (!AIComponent) return;
    // Bodies without a brain never get this far; a deer is halted by its own controller once die
    // is set.
    AIComponent->stopAllRoutines();
    AIComponent->setEnabled(false);
    if (auto* agent = entity().getComponent<engine::NavAgent>()) agent->stop();
}

void CharacterDamage::startDeath(DearControllerScript* deer) {
    if (!deer) return;
    // The flag must come first, because dieing() returns at once while die is false.
    deer->die = true;
    deer->dieing();
}

void CharacterDamage::countedKill(DearControllerScript* deer) {
    HuntStanding* p = FPSPlayerInstance.get();
    const int l = level();
    if (p) {
        --p->TotalEnemies.at(l);
        // Added to the saved figure, not written over it, so a payment made meanwhile is kept;
        // the player follows the balance and shows it.
        CoinBalance::add(CoinsPerHead);
    }
    startDeath(deer);
    removeMarker("Head");
    removeMarker("arrow");
    showRemaining();
    // The call waits on this animal, which therefore has to outlast the 3 seconds; dieing() keeps
    // the deer for 5.
    if (p && p->TotalEnemies.at(l) <= 0) invoke("MissionCompleteFunc", 3);
}

void CharacterDamage::uncountedKill(DearControllerScript* deer) {
    startDeath(deer);
    removeMarker("Head");
    if (!levelRules(level()).loseOnForbiddenKill) return;
    if (engine::Entity* player = runtime().find("FPS Player")) {
        // Scheduled on the player rather than on the dying animal, so it does not depend on how
        // long the body stays.
        if (auto* p = player->getComponent<HuntStanding>()) p->invoke("GameOverFunc", 2.5f);
    }
}

void CharacterDamage::hitWhileDead() {
    removeMarker("Head");
    removeMarker("arrow");
    if (!levelRules(level()).loseOnForbiddenCorpseHit || !entity().compareTag("Not Flesh")) return;
    if (engine::Entity* player = runtime().find("FPS Player")) {
        if (auto* p = player->getComponent<HuntStanding>()) p->GameOverFunc();
    }
}

void CharacterDamage::MissionCompleteFunc() {
    if (FPSPlayerInstance) FPSPlayerInstance->MissionCompleteFunc();
}

void CharacterDamage::showRemaining() {
    if (!TotalEnemiesTextInstance || !FPSPlayerInstance) return;
    if (auto* text = TotalEnemiesTextInstance->getComponent<engine::Text>()) {
        text->text = std::to_string(FPSPlayerInstance->TotalEnemies.at(level()));
    }
}

void CharacterDamage::removeMarker(const char* tag) {
    if (engine::Entity* marker = runtime().findWithTag(tag)) runtime().destroy(*marker);
}

int CharacterDamage::level() const {
    return SelectedLevel::index();
}
