/*
 * Compares the deer's hit points and run flag with those of the frame before, so sounds start on a
 * change, not every frame.
 */
#include "game/wildlife/deer_voice.h"

#include "engine/core/entity.h"
#include "game/wildlife/character_damage.h"
#include "game/wildlife/dear_controller_script.h"

void DeerVoice::onStart() {
    if (!deer) deer = entity().getComponent<DearControllerScript>();
    if (!hitPoints) hitPoints = entity().getComponent<CharacterDamage>();
    // Starting from 0 instead, a drop from 100 to 70 before the first frame would bring no grunt.
    if (hitPoints) lastHitPoints_ = hitPoints->hitPoints;
}

void DeerVoice::onFrame() {
    if (!deer || !hitPoints || dead_) return;
    const float hp = hitPoints->hitPoints;
    // Tested before the grunt, so a killing hit plays only the fall; dead_ then silences later
    // frames.
    if (hp <= 0 || deer->die) {
        dead_ = true;
        if (hooves) hooves->stop();
        if (voice && fall) voice->playOneShot(fall);
        return;
    }
    if (hp < lastHitPoints_ && voice && grunt) voice->playOneShot(grunt);
    lastHitPoints_ = hp;
    const bool running = deer->run;
    if (running && !running_) {
        if (voice && snort) voice->playOneShot(snort);
        if (hooves) hooves->play();
    } else if (!running && running_ && hooves) {
        hooves->stop();
    }
    running_ = running;
}
