#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)) {
    const bool valid = sampleRate > 0 && (channels == 1 || channels == 2) &&
                       samples.size() % static_cast<size_t>(channels) == 0;
    if (!valid) {
        Log::error("AudioClip '" + name_ + "': " + std::to_string(samples.size()) + " samples at " +
                   std::to_string(sampleRate) + " Hz in " + std::to_string(channels) +
                   " channels is not a sound; it plays as silence");
        return;
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    samples_ = std::move(samples);
}

}  // namespace engine
