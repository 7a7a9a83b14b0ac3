/*
 * Synthesises the sounds by mixing noise bursts and gliding sines into buffers of silence. Each
 * recipe function (shot, clicks, melody, voice and the like) first sizes a buffer, then layers
 * addNoise and addTone calls into it, which add to what is already there. The constructor runs
 * every recipe once and keeps the results, shots first, and clip finds them again by name.
 */
#include "game/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);

// A tiny deterministic noise source, so every start-up makes the same sounds.
struct Noise {
    uint32_t state;
    float next() {
        // The product wraps at 32 bits, which is well defined for unsigned values. The low bits of
        // such a generator repeat soonest, so 8 are dropped; the 24 left run from 0 to 16777215,
        // which maps to -1 up to just under 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

using Samples = std::vector<float>;

// A fraction of a sample is cut off; 0.5 s gives 22050 samples.
Samples silence(float seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

// Adds a decaying noise burst, low-passed by `smoothing` (0 = raw hiss, near 1 = dull thud).
void addNoise(Samples& s, float start, float seconds, float decay, float gain, float smoothing, uint32_t seed) {
    Noise n{seed};
    float low = 0;
    const size_t first = static_cast<size_t>(start * kRate);
    // Stops at the end of the buffer as well as after `seconds`, so a layer that is too long is
    // cut short instead of written out of bounds.
    for (size_t i = 0; i < static_cast<size_t>(seconds * kRate) && first + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A one-pole low-pass: at smoothing 0.3 each value is 0.3 of the last plus 0.7 of new
        // noise. The weights add up to 1, so the result stays within -1 to 1.
        low = low * smoothing + n.next() * (1 - smoothing);
        // Decay is a rate per second: at 22 the burst is down to about 37% after 1/22 s, or 45 ms.
        s[first + i] += low * gain * std::exp(-decay * t);
    }
}

// Adds a sine gliding from f0 to f1 Hz with an attack and an exponential decay.
void addTone(Samples& s, float start, float seconds, float f0, float f1, float gain, float decay) {
    const size_t first = static_cast<size_t>(start * kRate);
    float phase = 0;
    for (size_t i = 0; i < static_cast<size_t>(seconds * kRate) && first + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = f0 + (f1 - f0) * (t / seconds);
        // The phase is summed step by step because f changes. Taking sin(2 pi f t) directly would
        // overshoot the glide: from 224 to 140 Hz it would really end at 56 Hz.
        phase += kTwoPi * f / kRate;
        // The first 5 ms ramp up from zero, which avoids a click at the start.
        const float attack = std::min(1.0f, t / 0.005f);
        s[first + i] += std::sin(phase) * gain * attack * std::exp(-decay * t);
    }
}

struct ShotRecipe {
    const char* weapon;
    float seconds, crackDecay, crackGain, thumpHz, thumpGain, smoothing;
};

// Pistol sharp, shotgun heavy, rifles between, the sniper long; the grenade is a deep blast.
constexpr ShotRecipe kShots[] = {
    {"M1911", 0.35f, 22, 0.8f, 140, 0.5f, 0.3f},  {"Shotgun", 0.6f, 9, 0.9f, 80, 0.8f, 0.55f},
    {"MP5", 0.25f, 30, 0.6f, 180, 0.35f, 0.25f},  {"AK47", 0.4f, 16, 0.85f, 110, 0.6f, 0.4f},
    {"M4", 0.35f, 19, 0.8f, 130, 0.5f, 0.35f},    {"Sniper", 0.9f, 7, 0.9f, 70, 0.7f, 0.5f},
    {"Frag Grenade", 1.4f, 3.5f, 0.9f, 45, 0.9f, 0.8f},
};

Samples shot(const ShotRecipe& r, uint32_t seed) {
    Samples s = silence(r.seconds);
    addNoise(s, 0, r.seconds, r.crackDecay, r.crackGain, r.smoothing, seed);
    // For the M1911 the thump glides from 224 to 140 Hz and decays at 13.2 against the crack's 22,
    // so the low end outlasts the noise.
    addTone(s, 0, r.seconds, r.thumpHz * 1.6f, r.thumpHz, r.thumpGain, r.crackDecay * 0.6f);
    return s;
}

Samples clicks(std::initializer_list<float> times, float hz, float gain) {
    // The list must not be empty, since the largest time is dereferenced. The added 0.12 s leaves
    // room for the last 0.06 s click: "Reload" lasts 0.55 + 0.12 = 0.67 s.
    Samples s = silence(*std::max_element(times.begin(), times.end()) + 0.12f);
    uint32_t seed = 7;
    for (float t : times) {
        addNoise(s, t, 0.06f, 90, gain, 0.2f, seed++);
        addTone(s, t, 0.06f, hz, hz * 0.8f, gain * 0.5f, 70);
    }
    return s;
}

// A loop of plucked notes (frequencies in Hz, 0 = rest), `beat` seconds each, that ends where
// it starts so it repeats without a seam.
Samples melody(std::initializer_list<float> notes, float beat, float gain, float pad) {
    Samples s = silence(beat * static_cast<float>(notes.size()));
    float at = 0;
    for (float f : notes) {
        if (f > 0) {
            addTone(s, at, beat * 0.95f, f, f, gain, 3.0f);
            addTone(s, at, beat * 0.95f, f * 2, f * 2, gain * 0.25f, 5.0f);
        }
        at += beat;
    }
    // A soft drone under the tune, a whole number of cycles long.
    const float seconds = static_cast<float>(s.size()) / kRate;
    // Moves the pitch to the nearest one that completes its last cycle at the loop point. The menu
    // tune lasts 16 x 0.3 = 4.8 s, where 65.4 Hz makes 313.92 cycles; 314 cycles need about 65.42
    // Hz.
    const float droneHz = std::round(pad * seconds) / seconds;
    for (size_t i = 0; i < s.size(); ++i) s[i] += std::sin(kTwoPi * droneHz * static_cast<float>(i) / kRate) * gain * 0.3f;
    return s;
}

Samples deerCall() {
    // A falling bleat with a nasal overtone.
    Samples s = silence(0.9f);
    addTone(s, 0.02f, 0.8f, 620, 380, 0.45f, 2.5f);
    // Twice the first tone at both ends of the glide, so it stays an octave above all the way
    // down.
    addTone(s, 0.02f, 0.8f, 1240, 760, 0.15f, 3.0f);
    addNoise(s, 0.02f, 0.8f, 3, 0.05f, 0.6f, 99);
    return s;
}

// Falls when f0 is above f1 and rises otherwise, so the two bullet-time sounds run between the
// same 900 and 120 Hz in opposite directions.
Samples sweep(float seconds, float f0, float f1, float gain) {
    Samples s = silence(seconds);
    addTone(s, 0, seconds, f0, f1, gain, 1.5f);
    addNoise(s, 0, seconds, 2, gain * 0.15f, 0.9f, 5);
    return s;
}

// A short spoken line: one voiced syllable per pitch (Hz), each with a nasal overtone and a
// breath of noise, gliding down at its end like speech does.
Samples voice(std::initializer_list<float> syllables, float gain) {
    constexpr float kSyllable = 0.16f;
    Samples s = silence(kSyllable * static_cast<float>(syllables.size()) + 0.1f);
    float at = 0;
    uint32_t seed = 41;
    for (float f : syllables) {
        addTone(s, at, kSyllable, f, f * 0.85f, gain, 6);
        addTone(s, at, kSyllable, f * 2.5f, f * 2.1f, gain * 0.3f, 9);
        // The noise covers the first 40% of the syllable, 64 ms, and each syllable takes a new
        // seed so the breaths differ.
        addNoise(s, at, kSyllable * 0.4f, 20, gain * 0.12f, 0.5f, seed++);
        at += kSyllable;
    }
    return s;
}

struct Recipe {
    const char* name;
    std::function<Samples()> make;
};

}  // namespace

SoundBank::SoundBank() {
    uint32_t seed = 1000;
    for (const ShotRecipe& r : kShots) {
        // Each shot takes the next seed, from 1000 for the M1911 to 1006 for the grenade, so
        // reordering kShots changes how they sound.
        clips_.push_back(std::make_shared<engine::AudioClip>(r.weapon, kSampleRate, 1, shot(r, seed++)));
    }
    const Recipe recipes[] = {
        {"Reload", [] { return clicks({0.0f, 0.35f, 0.55f}, 900, 0.5f); }},
        {"Weapon Switch", [] { return clicks({0.0f, 0.12f}, 1300, 0.4f); }},
        {"Button Click", [] { return clicks({0.0f}, 1800, 0.35f); }},
        {"Hit Marker", [] {
             Samples s = silence(0.12f);
             addTone(s, 0, 0.1f, 2400, 2200, 0.4f, 30);
             return s;
         }},
        {"Footstep", [] {
             Samples s = silence(0.22f);
             addNoise(s, 0, 0.2f, 25, 0.5f, 0.7f, 31);
             return s;
         }},
        {"Deer Call", deerCall},
        {"Pain", [] { return sweep(0.4f, 300, 180, 0.5f); }},
        {"Death", [] { return sweep(1.2f, 260, 70, 0.55f); }},
        {"Bullet Time Enter", [] { return sweep(0.7f, 900, 120, 0.45f); }},
        {"Bullet Time Exit", [] { return sweep(0.6f, 120, 900, 0.45f); }},
        {"NPC Rifle", [] { return shot({"NPC Rifle", 0.45f, 15, 0.85f, 105, 0.6f, 0.4f}, 77); }},
        {"Ranger Follow", [] { return voice({180, 210, 160}, 0.45f); }},
        {"Ranger Stay", [] { return voice({200, 150}, 0.45f); }},
        {"Ranger Move", [] { return voice({170, 190, 220, 180}, 0.45f); }},
        {"Ranger Joke", [] { return voice({220, 260, 200, 280, 240, 300, 180}, 0.4f); }},
        {"Poacher Alert", [] { return voice({260, 300}, 0.55f); }},
        {"Poacher Taunt", [] { return voice({140, 170, 130}, 0.5f); }},
        {"Menu Music", [] { return melody({262, 330, 392, 330, 294, 349, 440, 349, 262, 330, 392, 523, 494, 392, 330, 0}, 0.3f, 0.18f, 65.4f); }},
        {"Level Music", [] { return melody({220, 0, 262, 247, 220, 0, 196, 0, 220, 0, 262, 294, 330, 294, 262, 0}, 0.4f, 0.14f, 55.0f); }},
    };
    // The recipe functions run here, not when the table is built.
    for (const Recipe& r : recipes) clips_.push_back(std::make_shared<engine::AudioClip>(r.name, kSampleRate, 1, r.make()));
}

std::shared_ptr<const engine::AudioClip> SoundBank::clip(std::string_view name) const {
    // Names must match exactly, case included. The scan is linear and the first match wins, so a
    // second clip of the same name could not be reached.
    for (const auto& c : clips_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}
