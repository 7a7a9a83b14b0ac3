/*
 * Builds a sound from float or 16-bit samples, keeping them only when both constructors' shared
 * layout check passes.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)) {
    if (accept(sampleRate, channels, samples.size())) samples_ = std::move(samples);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> pcm)
    : name_(std::move(name)) {
    if (accept(sampleRate, channels, pcm.size())) pcm_ = std::move(pcm);
}

bool AudioClip::accept(int sampleRate, int channels, size_t count) {
    // The channel test comes first so that the remainder is never taken by zero. Five samples in
    // stereo are refused, as 5 % 2 leaves 1.
    const bool valid = sampleRate > 0 && (channels == 1 || channels == 2) && count % static_cast<size_t>(channels) == 0;
    if (!valid) {
        Log::error("AudioClip '" + name_ + "': " + std::to_string(count) + " samples at " + std::to_string(sampleRate) +
                   " Hz in " + std::to_string(channels) + " channels is not a sound; it plays as silence");
        // The default rate and channel count stay in place, so frameCount() and length() still
        // divide by non-zero values and give 0.
        return false;
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    count_ = count;
    return true;
}

std::vector<float> AudioClip::samples() const {
    // At most one buffer is filled, so an empty pcm_ means float samples or an empty clip.
    if (pcm_.empty()) return samples_;
    std::vector<float> out(pcm_.size());
    for (size_t i = 0; i < pcm_.size(); ++i) out[i] = static_cast<float>(pcm_[i]) / 32767.0f;
    return out;
}

}  // namespace engine
