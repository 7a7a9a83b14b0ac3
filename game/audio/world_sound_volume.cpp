/*
 * Copies the saved volume to the world bus at start and on each frame, doing nothing without an
 * AudioSystem.
 */
#include "game/audio/world_sound_volume.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"

void WorldSoundVolume::onStart() {
    onFrame();
}

void WorldSoundVolume::onFrame() {
    if (auto* audio = runtime().getSystem<engine::AudioSystem>())
        audio->setBusGain(kWorldBus, engine::Prefs::getFloat("SoundValue"));
}
