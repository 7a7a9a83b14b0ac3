#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A clip frame as heard on one output channel: a stereo clip folds down into a mono output.
float heard(const AudioClip& clip, size_t frame, int channel, int outputChannels) {
    if (outputChannels == 1 && clip.channels() == 2)
        return 0.5f * (clip.sample(frame, 0) + clip.sample(frame, 1));
    return clip.sample(frame, channel);
}

}  // namespace

Mixer::Mixer(int sampleRate, int channels)
    : sampleRate_(std::max(1, sampleRate)), channels_(std::clamp(channels, 1, 2)) {}

Mixer::VoiceId Mixer::start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                            double startSeconds) {
    if (!clip || clip->frameCount() == 0) return 0;
    double frame = std::max(0.0, startSeconds) * clip->sampleRate();
    if (frame >= static_cast<double>(clip->frameCount())) return 0;
    std::lock_guard lock(mutex_);
    voices_.push_back({nextId_, std::move(clip), settings, frame});
    return nextId_++;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

void Mixer::update(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->settings = settings;
}

void Mixer::seek(VoiceId voice, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        double last = static_cast<double>(v->clip->frameCount()) - 1;
        v->frame = std::clamp(seconds * v->clip->sampleRate(), 0.0, last);
    }
}

void Mixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool Mixer::isActive(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voice != 0 && find(voice) != nullptr;
}

double Mixer::position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? v->frame / v->clip->sampleRate() : 0.0;
}

size_t Mixer::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

// Clip frames read per output frame.
double Mixer::stepOf(const Voice& v) const {
    if (v.settings.paused) return 0;
    double pitch = std::clamp(static_cast<double>(v.settings.pitch), 0.0, static_cast<double>(kMaxPitch));
    return pitch * v.clip->sampleRate() / sampleRate_;
}

// Moves the read position on; false when a non-looping voice has run off its end.
bool Mixer::moveOn(Voice& v, double outputFrames) const {
    const double length = static_cast<double>(v.clip->frameCount());
    v.frame += stepOf(v) * outputFrames;
    if (v.frame < length) return true;
    if (!v.settings.loop) return false;
    v.frame = std::fmod(v.frame, length);
    return true;
}

bool Mixer::mixInto(Voice& v, float* out, size_t frames) const {
    if (v.settings.paused) return true;
    const AudioClip& clip = *v.clip;
    const size_t length = clip.frameCount();
    for (size_t f = 0; f < frames; ++f) {
        const size_t i = static_cast<size_t>(v.frame);
        const float frac = static_cast<float>(v.frame - static_cast<double>(i));
        // The sample after the last is the first again for a loop, silence otherwise.
        const bool hasNext = i + 1 < length || v.settings.loop;
        for (int c = 0; c < channels_; ++c) {
            float a = heard(clip, i, c, channels_);
            float b = hasNext ? heard(clip, (i + 1) % length, c, channels_) : 0.0f;
            out[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] +=
                v.settings.gain * (a + (b - a) * frac);
        }
        if (!moveOn(v, 1)) return false;
    }
    return true;
}

void Mixer::render(float* interleaved, size_t frames) {
    std::fill(interleaved, interleaved + frames * static_cast<size_t>(channels_), 0.0f);
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](Voice& v) { return !mixInto(v, interleaved, frames); });
}

void Mixer::advance(double seconds) {
    const double frames = std::max(0.0, seconds) * sampleRate_;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](Voice& v) { return !moveOn(v, frames); });
}

}  // namespace engine
