#include "game/audio/music_ducking.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

void MusicDucking::onStart() {
    if (lastShotTime) shotSeen_ = lastShotTime();
}

// Late in the frame, so a shot fired by this frame's hooks ducks the very mix it is heard in.
void MusicDucking::onLateFrame() {
    auto* audio = runtime().getSystem<engine::AudioSystem>();
    if (!audio) return;
    if (lastShotTime && lastShotTime() != shotSeen_) {
        shotSeen_ = lastShotTime();
        audio->duck(kMusicBus, kDepth, kShotHold);
    }
    // Held a frame at a time: the duck lets go as soon as the briefing closes.
    if (briefingShown && briefingShown()) audio->duck(kMusicBus, kDepth, 0);
}
