/*
 * Computes mono clips sample by sample, as a periodic wave or as decaying noise. Both kinds take
 * their frame count from the same helper and pass through the same edge fade before the samples
 * move into an AudioClip. Nothing is kept between calls, so the noise depends on its seed and not
 * on earlier bursts.
 */
#include "engine/audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float kEdgeSeconds = 0.004f;

// Fractions of a frame are cut off, and a negative length gives 0 frames and so an empty clip.
size_t frameCount(float seconds, int sampleRate) {
    return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(std::max(1, sampleRate)));
}

// Linear fade over the first and last few milliseconds.
float edge(size_t i, size_t n, int sampleRate) {
    // About 176 frames at 44100 Hz. The first and last samples become exactly 0, which avoids a
    // click; a sound shorter than two fades never reaches full level. i must be below n, or the
    // unsigned subtraction wraps.
    float fadeFrames = kEdgeSeconds * static_cast<float>(sampleRate);
    float fromEnd = static_cast<float>(n - 1 - i);
    return std::min({1.0f, static_cast<float>(i) / fadeFrames, fromEnd / fadeFrames});
}

float wave(Waveform shape, float phase) {  // phase in cycles, 0..1
    switch (shape) {
        case Waveform::Sine:
            return std::sin(2 * std::numbers::pi_v<float> * phase);
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back down.
            return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioSynth::tone(const std::string& name, Waveform shape, float frequencyHz,
                                                  float seconds, float amplitude, int sampleRate) {
    const size_t n = frameCount(seconds, sampleRate);
    std::vector<float> samples(n);
    const double cycle = static_cast<double>(frequencyHz) / sampleRate;
    for (size_t i = 0; i < n; ++i) {
        // Computed afresh from i in double and reduced to one cycle before the cast, so pitch
        // error does not build up over a long tone.
        float phase = static_cast<float>(std::fmod(cycle * static_cast<double>(i), 1.0));
        samples[i] = amplitude * wave(shape, phase) * edge(i, n, sampleRate);
    }
    return std::make_shared<const AudioClip>(name, sampleRate, 1, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioSynth::noiseBurst(const std::string& name, float seconds,
                                                        float decayPerSecond, uint32_t seed, float amplitude,
                                                        int sampleRate) {
    const size_t n = frameCount(seconds, sampleRate);
    std::vector<float> samples(n);
    uint32_t state = seed ? seed : 0x9e3779b9u;  // xorshift stalls at 0
    for (size_t i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to about -1..1: a state of 2147483648 gives 0.
        float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        // A decayPerSecond of 10 leaves about 37% of the level after 0.1 s.
        samples[i] = amplitude * white * std::exp(-decayPerSecond * t) * edge(i, n, sampleRate);
    }
    return std::make_shared<const AudioClip>(name, sampleRate, 1, std::move(samples));
}

}  // namespace engine
