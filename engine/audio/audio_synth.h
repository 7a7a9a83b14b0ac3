#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Wave shapes for synthesised tones.
enum class Waveform { Sine, Square, Triangle, Saw };

/// Makes mono clips from numbers, for the game's synthesised sounds and for tests. Every clip
/// fades in and out over a few milliseconds so it starts and ends without a click.
struct AudioSynth {
    static constexpr int kSampleRate = 44100;

    /// A tone of constant pitch, peak `amplitude` (0..1), lasting `seconds`.
    static std::shared_ptr<const AudioClip> tone(const std::string& name, Waveform shape, float frequencyHz,
                                                 float seconds, float amplitude = 0.5f,
                                                 int sampleRate = kSampleRate);
    /// White noise from a seeded generator (the same seed gives the same clip), decaying as
    /// exp(-decayPerSecond x t): a shot or thud with a high decay, a rustle with a low one.
    static std::shared_ptr<const AudioClip> noiseBurst(const std::string& name, float seconds,
                                                       float decayPerSecond, uint32_t seed,
                                                       float amplitude = 0.5f, int sampleRate = kSampleRate);
};

}  // namespace engine
