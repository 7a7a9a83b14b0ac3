/*
 * Holds a sound as float samples, 16-bit samples or a decoder to run later. Every constructor
 * passes its layout through accept, which alone sets rate, channels and count, so a rejected clip
 * keeps the valid defaults with a count of 0. A deferred clip starts as not decoded, and decode
 * then fills pcm_ once for all threads.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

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

AudioClip::AudioClip(std::string name, ClipLayout layout, Decoder decoder) : name_(std::move(name)) {
    // At least one channel is assumed here so that a negative count cannot wrap to a huge size;
    // accept still judges the real number.
    const size_t count = layout.frames * static_cast<size_t>(std::max(layout.channels, 1));
    if (!accept(layout.sampleRate, layout.channels, count)) return;
    decoder_ = std::move(decoder);
    decoded_.store(false, std::memory_order_release);
}

void AudioClip::decode() const {
    if (decoded()) return;
    std::call_once(decodeOnce_, [this] {
        std::vector<int16_t> pcm = decoder_ ? decoder_() : std::vector<int16_t>{};
        decoder_ = nullptr;
        if (pcm.size() != count_) {
            Log::warning("AudioClip '" + name_ + "': decoded " + std::to_string(pcm.size()) + " samples of the " +
                         std::to_string(count_) + " its layout names; " +
                         (pcm.size() < count_ ? "the rest plays as silence" : "the rest is left out"));
            // Keeps the length promised by the layout: 100 stereo frames need 200 samples, so a
            // decoder that makes 190 gets 10 zeros added.
            pcm.resize(count_, 0);
        }
        pcm_ = std::move(pcm);
        // Stored last, with release order, so a thread that sees true through decoded() also sees
        // the finished pcm_.
        decoded_.store(true, std::memory_order_release);
    });
}

bool AudioClip::accept(int sampleRate, int channels, size_t count) {
    // The channel test comes before the remainder, so 0 channels never divides.
    const bool valid = sampleRate > 0 && (channels == 1 || channels == 2) && count % static_cast<size_t>(channels) == 0;
    if (!valid) {
        Log::error("AudioClip '" + name_ + "': " + std::to_string(count) + " samples at " + std::to_string(sampleRate) +
                   " Hz in " + std::to_string(channels) + " channels is not a sound; it plays as silence");
        return false;
    }
    sampleRate_ = sampleRate;
    channels_ = channels;
    count_ = count;
    return true;
}

std::vector<float> AudioClip::samples() const {
    decode();
    if (pcm_.empty()) return samples_;
    std::vector<float> out(pcm_.size());
    for (size_t i = 0; i < pcm_.size(); ++i) out[i] = static_cast<float>(pcm_[i]) / 32767.0f;
    return out;
}

}  // namespace engine
