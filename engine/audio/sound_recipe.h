#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// What a layer makes before its envelope: a wave at the layer's pitch, or white noise.
enum class LayerSource { Sine, Triangle, Saw, Square, Noise };
/// The filter a layer goes through. Its corner (a band's centre) follows the layer's pitch
/// sweep times `cutoffRatio`, so a noise layer with a band pass is a band of noise that glides.
enum class LayerFilter { None, LowPass, HighPass, BandPass };

/// One layer of a synthesised sound: a source, an envelope, a pitch sweep, a filter, and
/// optional repeats (hooves, clicks, echoes) and an amplitude wobble (a buzz, a purr).
struct SoundLayer {
    LayerSource source = LayerSource::Sine;
    float start = 0;     ///< s into the clip
    float length = 0.1f; ///< s the layer lasts
    float gain = 0.5f;
    float attack = 0.001f;  ///< s of linear rise
    float hold = 0;         ///< s at full level after the attack
    float decay = 0.1f;     ///< s for the level to fall to 1/e after the hold; 0 holds to the end
    float release = 0.004f; ///< s of linear fade at the layer's end (a loop's bed crossfades here)
    float pitchFrom = 440;  ///< Hz at the start of the layer
    float pitchTo = 440;    ///< Hz once the sweep is done
    float sweep = 0.1f;     ///< s of the exponential glide from pitchFrom to pitchTo
    LayerFilter filter = LayerFilter::None;
    float cutoffRatio = 1;  ///< filter corner / pitch
    float resonance = 0.7f; ///< the filter's Q
    float wobbleHz = 0;     ///< amplitude modulation rate
    float wobbleDepth = 0;  ///< 0..1: how far the wobble pulls the level down
    int repeats = 0;        ///< extra plays of the layer after the first
    float every = 0;        ///< s between plays
    float repeatGain = 1;   ///< each play's gain x this
    float jitter = 0;       ///< s each play may move, seeded
    uint32_t seed = 1;      ///< noise and jitter; the same seed gives the same sound
};

/// A reverb tail over the whole mix: `mix` of wet signal, decaying by 60 dB in `seconds`.
struct SoundReverb {
    float mix = 0;
    float seconds = 1;
};

/// A clip as data: its layers summed, the reverb over them, driven through a soft clip when
/// `drive` > 0, normalised to `peak`. A loop wraps what rings past its end round to its start,
/// so it repeats without a seam.
struct SoundRecipe {
    std::string_view name;
    int sampleRate = 44100;
    float seconds = 1;
    float peak = 0.8f;
    bool loop = false;
    SoundReverb reverb;
    std::span<const SoundLayer> layers;
    /// How hard the sound is pushed into a tanh curve before normalising: 0 leaves its shape,
    /// 3 squeezes a transient's peak about 10 dB towards its body, so the same peak carries
    /// more loudness (what makes a shot crack without passing the ceiling).
    float drive = 0;
};

/// Renders recipes into mono float samples. Deterministic: the same recipe gives the same
/// samples on every run and machine.
struct SoundRenderer {
    /// The recipe's samples: seconds x sampleRate of them, peak at `peak` (silence stays silent).
    static std::vector<float> render(const SoundRecipe& recipe);
    /// The same for layers given at run time (a score's notes).
    static std::vector<float> render(std::span<const SoundLayer> layers, int sampleRate, float seconds,
                                     float peak, bool loop, SoundReverb reverb, float drive = 0);
    /// A hash of everything that shapes the recipe's sound, and of the renderer's own version:
    /// a clip whose fingerprint is unchanged need not be rendered again.
    static uint64_t fingerprint(const SoundRecipe& recipe);
};

}  // namespace engine
