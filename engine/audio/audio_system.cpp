#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

float attenuation(const AudioSource& s, float distance) {
    const float minD = std::max(0.0f, s.minDistance);
    const float maxD = std::max(minD, s.maxDistance);
    if (distance <= minD) return 1;
    if (s.rolloff == AudioRolloff::Linear)
        return maxD > minD ? std::max(0.0f, (maxD - distance) / (maxD - minD)) : 0;
    return minD / std::min(distance, maxD);
}

}  // namespace

AudioSystem::AudioSystem(int sampleRate, int channels) : mixer_(sampleRate, channels) {}

std::optional<Vector3> AudioSystem::listenerPosition(Runtime& runtime) {
    std::optional<Vector3> at;
    runtime.objectsOfType<AudioListener>().forEach([&at](AudioListener& l) {
        if (!at && l.isActiveAndEnabled()) at = l.transform().position();
    });
    return at;
}

Mixer::VoiceSettings AudioSystem::oneShotAt(const AudioSource& source, std::optional<Vector3> listener,
                                            float volumeScale) {
    float spatial = 1;
    if (listener && source.spatialBlend() > 0) {
        spatial = attenuation(source, Vector3::distance(source.transform().position(), *listener));
    }
    const float blend = source.spatialBlend();
    Mixer::VoiceSettings settings;
    settings.gain = source.mute ? 0.0f : source.volume() * volumeScale * ((1 - blend) + blend * spatial);
    settings.pitch = source.pitch;
    return settings;
}

Mixer::VoiceSettings AudioSystem::mainAt(const AudioSource& source, std::optional<Vector3> listener) {
    Mixer::VoiceSettings settings = oneShotAt(source, listener, 1);
    settings.loop = source.loop;
    settings.paused = source.paused_;
    return settings;
}

Mixer::VoiceSettings AudioSystem::mainSettingsFor(const AudioSource& source) const {
    return mainAt(source, listenerPosition(source.runtime()));
}

Mixer::VoiceSettings AudioSystem::oneShotSettingsFor(const AudioSource& source, float volumeScale) const {
    return oneShotAt(source, listenerPosition(source.runtime()), volumeScale);
}

void AudioSystem::sync(AudioSource& source, std::optional<Vector3> listener) {
    mixer_.update(source.main_, mainAt(source, listener));
    std::erase_if(source.oneShots_,
                  [this](const AudioSource::OneShot& s) { return !mixer_.isActive(s.first); });
    for (const AudioSource::OneShot& s : source.oneShots_)
        mixer_.update(s.first, oneShotAt(source, listener, s.second));
}

void AudioSystem::onRender(Runtime& runtime) {
    const std::optional<Vector3> listener = listenerPosition(runtime);
    if (!sources_) sources_ = runtime.objectsOfType<AudioSource>();
    sources_.forEach([&](AudioSource& s) {
        if (s.isActiveAndEnabled()) sync(s, listener);
    });
    if (!deviceDriven_) mixer_.advance(runtime.time().unscaledDeltaTime);
}

}  // namespace engine
