/*
 * Turns play, pause and stop calls into voices of the AudioSystem's mixer, holding only their ids:
 * one for the main clip and a list for one-shots. The system is looked up on each call, and voice
 * settings are built by it from this source's fields. While no main voice is active, a chosen
 * start time waits in startTime_ until play() uses it up.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

// std::clamp would pass NaN through, since every comparison with it is false.
float clamp01OrZero(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Voice ids, the paused flag and the start time keep their defaults; with copied ids, stopping the
// clone would silence the original's sounds.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      pitch(o.pitch),
      loop(o.loop),
      playOnWake(o.playOnWake),
      mute(o.mute),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      rolloff(o.rolloff),
      delayByDistance(o.delayByDistance),
      bus(o.bus),
      volume_(o.volume_),
      spatialBlend_(o.spatialBlend_) {}

AudioSource* AudioSource::playClipAtPoint(Runtime& runtime, std::shared_ptr<const AudioClip> clip, Vector3 position,
                                          float volume, float maxDistance) {
    AudioSystem* audio = runtime.getSystem<AudioSystem>();
    if (!audio || !clip) return nullptr;
    Entity& e = runtime.createEntity("One Shot Audio");
    e.transform().setPosition(position);
    AudioSource& s = e.addComponentWith<AudioSource>([&](AudioSource& a) {
        a.playOnWake = false;
        a.delayByDistance = true;
        a.maxDistance = maxDistance;
        a.setSpatialBlend(1);
    });
    // Worked out before the clip pointer is moved away below. A 2 s clip with 0.5 s of travel is
    // destroyed after 2.75 s.
    const float heardFor = clip->length() + audio->travelDelay(s);
    s.playOneShot(std::move(clip), volume);
    // Destroyed on game time, which may run slow; the clip plays on unscaled time, so this errs long.
    runtime.destroy(e, heardFor + 0.25f);
    return &s;
}

void AudioSource::describe(OperationTable& ops) {
    ops.add("Play", &AudioSource::play);
    ops.add("Stop", &AudioSource::stop);
    ops.add("Pause", &AudioSource::pause);
}

void AudioSource::onEnable() {
    if (playOnWake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::setVolume(float volume) {
    volume_ = clamp01OrZero(volume);
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = clamp01OrZero(blend);
}

AudioSystem* AudioSource::system() const {
    return runtime().getSystem<AudioSystem>();
}

void AudioSource::play() {
    AudioSystem* audio = system();
    if (!audio) {
        Log::error("AudioSource on '" + entity().name() + "': the runtime has no AudioSystem; nothing plays");
        return;
    }
    // Ends the previous main voice first, so a restart does not layer the clip over itself.
    audio->mixer().stop(main_);
    paused_ = false;
    main_ = audio->mixer().start(clip, audio->mainSettingsFor(*this), startTime_);
    // The start time serves one play() only; the next begins at 0 unless setTime is called again.
    startTime_ = 0;
}

// Also drops a start time set earlier, so setTime must come after stop() to affect the next
// play().
void AudioSource::stop() {
    if (AudioSystem* audio = system()) {
        audio->mixer().stop(main_);
        for (const OneShot& s : oneShots_) audio->mixer().stop(s.first);
    }
    main_ = 0;
    oneShots_.clear();
    paused_ = false;
    startTime_ = 0;
}

void AudioSource::pause() {
    AudioSystem* audio = system();
    if (!audio || !audio->mixer().isActive(main_)) return;
    // The flag changes before the settings are built from this source. One-shots carry on, as only
    // the main voice is updated.
    paused_ = true;
    audio->mixer().update(main_, audio->mainSettingsFor(*this));
}

void AudioSource::unpause() {
    AudioSystem* audio = system();
    if (!audio || !paused_) return;
    paused_ = false;
    audio->mixer().update(main_, audio->mainSettingsFor(*this));
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale, float delaySeconds) {
    AudioSystem* audio = system();
    if (!audio) {
        Log::error("AudioSource on '" + entity().name() + "': the runtime has no AudioSystem; nothing plays");
        return;
    }
    const float scale = std::max(0.0f, volumeScale);
    // Passed on as a negative start position: a 0.2 s delay plus 0.3 s of travel starts the voice
    // at -0.5.
    const double wait = std::max(0.0f, delaySeconds) + audio->travelDelay(*this);
    // An id of 0 means no voice was started and is not stored. The scale is kept beside the id
    // because oneShotSettingsFor needs it whenever the settings are built again.
    if (Mixer::VoiceId id = audio->mixer().start(std::move(oneShot), audio->oneShotSettingsFor(*this, scale), -wait)) {
        oneShots_.emplace_back(id, scale);
    }
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = system();
    return audio && !paused_ && audio->mixer().isActive(main_);
}

// Without an active voice this gives the time the next play() will start from, so it agrees with
// setTime; after a clip has ended by itself it reads 0.
float AudioSource::time() const {
    AudioSystem* audio = system();
    if (audio && audio->mixer().isActive(main_)) return static_cast<float>(audio->mixer().position(main_));
    return startTime_;
}

void AudioSource::setTime(float seconds) {
    AudioSystem* audio = system();
    if (audio && audio->mixer().isActive(main_)) {
        audio->mixer().seek(main_, seconds);
    } else {
        startTime_ = std::max(0.0f, seconds);
    }
}

}  // namespace engine
