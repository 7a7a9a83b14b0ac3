#pragma once
#include <cstddef>
#include <span>

namespace engine {

/// Measurements of sound, for tests and tools that check what the game plays: levels,
/// where the energy sits in the spectrum, how long a sound rings.
struct AudioMeasure {
    /// The largest |sample|; 0 for no samples.
    static float peak(std::span<const float> samples);
    /// Root mean square; 0 for no samples.
    static float rms(std::span<const float> samples);
    /// The amplitude-weighted mean frequency in Hz of a mono stretch (a discrete Fourier
    /// transform of up to its first 4096 samples under a Hann window). 0 for silence.
    static float spectralCentroid(std::span<const float> samples, int sampleRate);
    /// The amplitude of one frequency in a mono stretch (Goertzel, under a Hann window): about
    /// A for a sine of amplitude A at that frequency filling the stretch, near 0 without it.
    static float amplitudeAt(std::span<const float> samples, int sampleRate, float hz);
    /// Seconds from the start until the level (in windows of 10 ms) last stands above
    /// `threshold` x the loudest window's RMS: how long the sound rings.
    static float ringSeconds(std::span<const float> samples, int sampleRate, float threshold = 0.05f);
};

}  // namespace engine
