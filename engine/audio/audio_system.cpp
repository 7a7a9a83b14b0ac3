/*
 * Turns source settings, bus gains and the listener's place into voice settings for the mixer.
 * Each onRender moves the ducks on, finds the listener once, syncs the active sources and then,
 * unless the clock is Device, moves the mixer on by unscaled time. That order lets the sound of a
 * frame use that frame's gains and positions. The same calculation serves voices outside the frame
 * loop through mainSettingsFor and oneShotSettingsFor, which look up the listener themselves.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

float attenuation(const AudioSource& s, float distance) {
    const float minD = std::max(0.0f, s.minDistance);
    // Raising maxD to at least minD keeps the linear range from turning negative.
    const float maxD = std::max(minD, s.maxDistance);
    if (distance <= minD) return 1;
    if (s.rolloff == AudioRolloff::Linear)
        return maxD > minD ? std::max(0.0f, (maxD - distance) / (maxD - minD)) : 0;
    // With distances 1 and 500, a source 10 away gets 0.1, and one 1000 away is held at 1/500 =
    // 0.002.
    return minD / std::min(distance, maxD);
}

}  // namespace

AudioSystem::AudioSystem(int sampleRate, int channels) : mixer_(sampleRate, channels) {}

std::optional<AudioSystem::Ears> AudioSystem::listener(Runtime& runtime) {
    std::optional<Ears> at;
    runtime.objectsOfType<AudioListener>().forEach([&at](AudioListener& l) {
        // The loop visits every listener, but the first active one sticks; with none the result is
        // empty and sources play without distance or pan.
        if (!at && l.isActiveAndEnabled()) at = Ears{l.transform().position(), l.transform().right()};
    });
    return at;
}

void AudioSystem::setBusGain(int bus, float gain) {
    // NaN is caught first because clamp would let it through. Bus 0 is refused, so the master gain
    // cannot be changed here.
    if (bus > 0 && bus < kBuses) busGains_[static_cast<size_t>(bus)] = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

float AudioSystem::busGain(int bus) const {
    return bus >= 0 && bus < kBuses ? busGains_[static_cast<size_t>(bus)] : 1.0f;
}

void AudioSystem::duck(int bus, float depth, float seconds) {
    if (bus <= 0 || bus >= kBuses) return;
    Duck& d = ducks_[static_cast<size_t>(bus)];
    const float wanted = std::isnan(depth) ? 1.0f : std::clamp(depth, 0.0f, 1.0f);
    const bool holding = now_ <= d.holdUntil;
    // Overlapping ducks keep the lower gain and the later end: 0.5 held until 2 s, joined at 1 s
    // by 0.3 for 0.5 s, becomes 0.3 until 2 s.
    d.depth = holding ? std::min(d.depth, wanted) : wanted;
    d.holdUntil = std::max(holding ? d.holdUntil : now_, now_ + std::max(0.0, static_cast<double>(seconds)));
    d.gain = std::min(d.gain, d.depth);
}

float AudioSystem::duckGain(int bus) const {
    return bus > 0 && bus < kBuses ? ducks_[static_cast<size_t>(bus)].gain : 1.0f;
}

// A released duck climbs back at a steady rate in decibels, so the return sounds even whatever
// its depth; the steps are one frame each, too small and too slow to click. A duck asked for up
// to this frame's start holds through this frame's mix.
void AudioSystem::releaseDucks(double seconds) {
    const double frameStart = now_;
    now_ += seconds;
    for (Duck& d : ducks_) {
        if (d.gain >= 1 || frameStart <= d.holdUntil) continue;
        const float floorDb = 20 * std::log10(std::max(d.depth, 1e-3f));
        // The rate is set so the whole drop is regained over kDuckRelease: a depth of 0.1 is 20 dB
        // down, so half that time adds 10 dB and brings the gain to about 0.32.
        const float stepDb = -floorDb * static_cast<float>(seconds) / kDuckRelease;
        d.gain = std::min(1.0f, d.gain * std::pow(10.0f, stepDb / 20));
    }
}

Mixer::VoiceSettings AudioSystem::oneShotAt(const AudioSource& source, std::optional<Ears> ears,
                                            float volumeScale) const {
    float spatial = 1;
    float side = 0;
    const float blend = source.spatialBlend();
    if (ears && blend > 0) {
        const Vector3 away = source.transform().position() - ears->position;
        const float distance = away.magnitude();
        spatial = attenuation(source, distance);
        // A source almost on top of the listener has no usable direction, so it stays centred
        // instead of dividing by a distance near 0.
        if (distance > 1e-4f) side = Vector3::dot(away / distance, ears->right);
    }
    Mixer::VoiceSettings settings;
    // Blend mixes the flat and the distance gain: at blend 0.5 and attenuation 0.2 the factor is
    // 0.5 + 0.1 = 0.6. Muting only zeroes the gain, so the voice keeps its place.
    settings.gain = source.mute ? 0.0f
                                : source.volume() * heardGain(source.bus) * volumeScale * ((1 - blend) + blend * spatial);
    settings.pitch = source.pitch;
    settings.pan = side * blend * kPanWidth;
    return settings;
}

Mixer::VoiceSettings AudioSystem::mainAt(const AudioSource& source, std::optional<Ears> ears) const {
    Mixer::VoiceSettings settings = oneShotAt(source, ears, 1);
    settings.loop = source.loop;
    settings.paused = source.paused_;
    return settings;
}

Mixer::VoiceSettings AudioSystem::mainSettingsFor(const AudioSource& source) const {
    return mainAt(source, listener(source.runtime()));
}

Mixer::VoiceSettings AudioSystem::oneShotSettingsFor(const AudioSource& source, float volumeScale) const {
    return oneShotAt(source, listener(source.runtime()), volumeScale);
}

float AudioSystem::travelDelay(const AudioSource& source) const {
    if (!source.delayByDistance) return 0;
    const std::optional<Ears> ears = listener(source.runtime());
    return ears ? Vector3::distance(source.transform().position(), ears->position) / kSpeedOfSound : 0.0f;
}

void AudioSystem::sync(AudioSource& source, std::optional<Ears> ears) {
    mixer_.update(source.main_, mainAt(source, ears));
    // Ended one-shots are dropped before the update, so the list holds only voices the mixer still
    // has active.
    std::erase_if(source.oneShots_,
                  [this](const AudioSource::OneShot& s) { return !mixer_.isActive(s.first); });
    for (const AudioSource::OneShot& s : source.oneShots_)
        mixer_.update(s.first, oneShotAt(source, ears, s.second));
}

void AudioSystem::moveOn(double seconds) {
    if (clock_ == Clock::Frame) {
        mixer_.advance(seconds);
        return;
    }
    renderDebt_ += seconds * mixer_.sampleRate();
    const auto frames = static_cast<size_t>(renderDebt_);
    // The fraction of a frame is carried over so that rounding down does not lose time: at 44100
    // Hz, steps of 0.0167 s are 736.47 frames each, rendered as 736, 736, then 737.
    renderDebt_ -= static_cast<double>(frames);
    block_.resize(frames * static_cast<size_t>(mixer_.channels()));
    mixer_.render(block_.data(), frames);
}

void AudioSystem::onRender(Runtime& runtime) {
    releaseDucks(runtime.time().unscaledDeltaTime);
    const std::optional<Ears> ears = listener(runtime);
    if (!sources_) sources_ = runtime.objectsOfType<AudioSource>();
    sources_.forEach([&](AudioSource& s) {
        if (s.isActiveAndEnabled()) sync(s, ears);
    });
    if (clock_ != Clock::Device) moveOn(runtime.time().unscaledDeltaTime);
}

}  // namespace engine
