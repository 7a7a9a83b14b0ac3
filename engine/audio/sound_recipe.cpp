/*
 * Turns layers of simple waves and noise into one buffer of mono samples, and hashes recipes so a
 * changed one can be told apart. Rendering sums each layer's plays (wave, then filter, then
 * envelope) into the buffer, adds reverb, folds a loop's tail back to its start, then applies
 * drive, peak scaling and, for one-shots, an end fade. These stages depend on their order, since
 * later ones measure or reshape what earlier ones left. Randomness comes from the layers' seeds,
 * so equal input renders equally.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kEndFade = 0.004f;
/// Raised whenever the renderer's arithmetic changes, so every clip is made again.
constexpr uint64_t kRendererVersion = 3;

// Xorshift generator scaled to -1..1. A state of 0 would stay 0 and yield -1 for good, so the seed
// must not be 0.
struct Noise {
    uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Expects phase in 0..1, as addPlay keeps it. A triangle runs from -1 at phase 0 to 1 at 0.5 and
// back. Noise ignores phase, so a noise layer's pitch is heard through its filter corner alone.
float wave(LayerSource source, double phase, Noise& noise) {
    switch (source) {
        case LayerSource::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case LayerSource::Triangle:
            return static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
        case LayerSource::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case LayerSource::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case LayerSource::Noise:
            return noise.next();
    }
    return 0;
}

// A state-variable filter in its zero-delay form: stable at any corner and Q.
struct Svf {
    float ic1 = 0, ic2 = 0, g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0, lastHz = -1;
    void tune(float hz, float q, int rate) {
        // Skips the costly tan while the corner holds still. The check looks at hz alone, so q and
        // rate must stay fixed for the life of one Svf; addPlay makes a fresh one per play.
        if (hz == lastHz) return;
        lastHz = hz;
        // tan grows without bound towards half the sample rate, so the corner stops short of it:
        // at 22050 Hz it tops out at 9922.5 Hz.
        const float nyquistSafe = std::clamp(hz, 20.0f, 0.45f * static_cast<float>(rate));
        g = static_cast<float>(std::tan(std::numbers::pi * nyquistSafe / rate));
        k = 1.0f / std::max(0.1f, q);
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float run(LayerFilter filter, float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (filter) {
            case LayerFilter::LowPass:
                return v2;
            case LayerFilter::HighPass:
                return x - k * v1 - v2;
            case LayerFilter::BandPass:
                return v1;
            case LayerFilter::None:
                break;
        }
        return x;
    }
};

// Linear attack, hold at full level, then exponential decay: one `decay` after the hold ends the
// level is about 0.37. A decay of 0 or less stays at full until the release.
float envelope(const SoundLayer& l, float t) {
    if (t < l.attack) return t / l.attack;
    const float after = t - l.attack - l.hold;
    float level = after <= 0 || l.decay <= 0 ? 1.0f : std::exp(-after / l.decay);
    const float fromEnd = l.length - t;
    // Even a release of 0 fades over kEndFade, so a play cut at its length doesn't click.
    const float release = std::max(kEndFade, l.release);
    if (fromEnd < release) level *= std::max(0.0f, fromEnd / release);
    // The wobble only turns the level down, between 1 and 1 - wobbleDepth: a depth of 0.4 swings
    // between 1 and 0.6.
    if (l.wobbleDepth > 0)
        level *= 1 - l.wobbleDepth * 0.5f * (1 + static_cast<float>(std::sin(kTwoPi * l.wobbleHz * t)));
    return level;
}

// Sweeps by equal ratios, as the ear hears pitch: from 200 to 800 Hz the halfway point is 400, not
// 500. After the sweep pitchTo holds.
float pitchAt(const SoundLayer& l, float t) {
    if (l.sweep <= 0 || l.pitchFrom <= 0 || l.pitchTo <= 0) return l.pitchTo;
    const float u = std::min(1.0f, t / l.sweep);
    return l.pitchFrom * std::pow(l.pitchTo / l.pitchFrom, u);
}

// Adds one play of the layer from `first` on.
void addPlay(const SoundLayer& l, float gain, long first, uint32_t seed, int rate, std::vector<float>& out) {
    Noise noise{seed ? seed : 0x9e3779b9u};
    Svf svf;
    double phase = 0;
    const long frames = static_cast<long>(l.length * static_cast<float>(rate));
    for (long i = 0; i < frames; ++i) {
        const long at = first + i;
        if (at >= static_cast<long>(out.size())) break;
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float hz = pitchAt(l, t);
        float s = wave(l.source, phase, noise);
        // Phase is accumulated rather than computed from hz x t, which would jump as a sweep
        // changes hz.
        phase += hz / rate;
        phase -= std::floor(phase);
        if (l.filter != LayerFilter::None) {
            // The corner follows the swept pitch: 440 Hz with a ratio of 4 filters at 1760 Hz.
            svf.tune(hz * l.cutoffRatio, l.resonance, rate);
            s = svf.run(l.filter, s);
        }
        // Jitter can place a play before the buffer's start. Those frames are still run, so the
        // wave and filter arrive at frame 0 in the right state.
        if (at >= 0) out[static_cast<size_t>(at)] += gain * envelope(l, t) * s;
    }
}

void addLayer(const SoundLayer& l, int rate, std::vector<float>& out) {
    Noise jitter{l.seed * 2654435761u + 17};
    float gain = l.gain;
    for (int r = 0; r <= std::max(0, l.repeats); ++r) {
        const float shift = r > 0 ? l.jitter * jitter.next() : 0.0f;
        const float at = l.start + static_cast<float>(r) * l.every + shift;
        addPlay(l, gain, std::lround(at * static_cast<float>(rate)), l.seed + static_cast<uint32_t>(r) * 7919u, rate,
                out);
        gain *= l.repeatGain;
    }
}

// Schroeder's reverb: four damped combs in parallel, two all-passes in series.
void addReverb(SoundReverb reverb, int rate, std::vector<float>& out) {
    if (reverb.mix <= 0) return;
    constexpr std::array<float, 4> kCombs{0.0297f, 0.0371f, 0.0411f, 0.0437f};
    constexpr std::array<float, 2> kPasses{0.005f, 0.0017f};
    std::vector<float> wet(out.size(), 0.0f);
    for (float seconds : kCombs) {
        const size_t d = static_cast<size_t>(seconds * static_cast<float>(rate));
        // Chosen so echoes fall by 60 dB in reverb.seconds: for 1 second the 0.0297 s comb feeds
        // back about 0.81 per pass.
        const float feedback = std::pow(10.0f, -3.0f * seconds / std::max(0.05f, reverb.seconds));
        std::vector<float> line(d, 0.0f);
        float damp = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            const float y = line[i % d];
            // A low-pass inside the feedback path, so high frequencies die away sooner than low
            // ones.
            damp = 0.7f * y + 0.3f * damp;
            line[i % d] = out[i] + feedback * damp;
            wet[i] += y * 0.25f;
        }
    }
    for (float seconds : kPasses) {
        const size_t d = static_cast<size_t>(seconds * static_cast<float>(rate));
        std::vector<float> line(d, 0.0f);
        for (size_t i = 0; i < wet.size(); ++i) {
            const float delayed = line[i % d];
            const float input = wet[i] + 0.7f * delayed;
            line[i % d] = input;
            wet[i] = delayed - 0.7f * input;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = out[i] * (1 - reverb.mix * 0.5f) + wet[i] * reverb.mix;
}

void mix(uint64_t& h, uint64_t v) {
    h = (h ^ v) * 1099511628211ull;
}

// Hashes the exact bits, so the smallest change counts, and 0 and -0 differ.
void mixFloat(uint64_t& h, float v) {
    mix(h, std::bit_cast<uint32_t>(v));
}

}  // namespace

std::vector<float> SoundRenderer::render(std::span<const SoundLayer> layers, int sampleRate, float seconds,
                                         float peak, bool loop, SoundReverb reverb, float drive) {
    const int rate = std::max(1, sampleRate);
    const size_t frames = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
    // A loop is rendered with room for what rings on past its end, then folded back.
    float overrun = 0;
    for (const SoundLayer& l : layers)
        overrun = std::max(overrun, l.start + static_cast<float>(l.repeats) * l.every + l.jitter + l.length - seconds);
    // The reverb rings on after the last layer ends, so its time is added to the overrun. A layer
    // from 3.5 s lasting 1 s in a 4 s loop needs 0.5 s, plus this.
    if (reverb.mix > 0) overrun = std::max(overrun, 0.0f) + reverb.seconds;
    const size_t extra = loop ? static_cast<size_t>(std::max(0.0f, overrun) * static_cast<float>(rate)) : 0;
    std::vector<float> out(frames + extra, 0.0f);
    for (const SoundLayer& l : layers) addLayer(l, rate, out);
    addReverb(reverb, rate, out);
    if (loop && frames > 0) {
        // The modulo lets a tail longer than the loop wrap round several times. The reverb has
        // already run, so its tail wraps too.
        for (size_t i = frames; i < out.size(); ++i) out[i % frames] += out[i];
    }
    out.resize(frames);
    float highest = 0;
    for (float s : out) highest = std::max(highest, std::abs(s));
    // With drive 2, a sample at half the peak comes out at about 0.79, so quiet parts gain on loud
    // ones. Silence is skipped, as it has no peak to divide by.
    if (highest > 0 && drive > 0) {
        // Unit peak in, unit peak out: tanh(drive) maps the loudest sample back to 1.
        const float unit = 1 / highest, back = 1 / std::tanh(drive);
        for (float& s : out) s = std::tanh(drive * s * unit) * back;
        highest = 1;
    }
    if (highest > 0) {
        const float scale = peak / highest;
        for (float& s : out) s *= scale;
    }
    // Brings the last sample to exactly 0. Loops go without, since a fade would leave a dip at the
    // seam.
    if (!loop && frames > 0) {
        const size_t fade = std::min(frames, static_cast<size_t>(kEndFade * static_cast<float>(rate)));
        for (size_t i = 0; i < fade; ++i) out[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return out;
}

std::vector<float> SoundRenderer::render(const SoundRecipe& recipe) {
    return render(recipe.layers, recipe.sampleRate, recipe.seconds, recipe.peak, recipe.loop, recipe.reverb,
                  recipe.drive);
}

// Values are mixed in a fixed order, so reordering them changes every hash. A new field that
// shapes the sound must be mixed in here, or changing it leaves the fingerprint as it was.
uint64_t SoundRenderer::fingerprint(const SoundRecipe& recipe) {
    uint64_t h = 14695981039346656037ull;
    mix(h, kRendererVersion);
    for (char c : recipe.name) mix(h, static_cast<unsigned char>(c));
    mix(h, static_cast<uint64_t>(recipe.sampleRate));
    for (float v : {recipe.seconds, recipe.peak, recipe.reverb.mix, recipe.reverb.seconds, recipe.drive}) mixFloat(h, v);
    mix(h, recipe.loop ? 1 : 0);
    for (const SoundLayer& l : recipe.layers) {
        mix(h, static_cast<uint64_t>(l.source));
        mix(h, static_cast<uint64_t>(l.filter));
        for (float v : {l.start, l.length, l.gain, l.attack, l.hold, l.decay, l.release, l.pitchFrom, l.pitchTo, l.sweep,
                        l.cutoffRatio, l.resonance, l.wobbleHz, l.wobbleDepth, l.every, l.repeatGain, l.jitter})
            mixFloat(h, v);
        mix(h, static_cast<uint64_t>(l.repeats));
        mix(h, l.seed);
    }
    return h;
}

}  // namespace engine
