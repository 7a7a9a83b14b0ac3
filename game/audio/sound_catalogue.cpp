/*
 * Holds the sound recipes and the two music scores as compile-time tables, and hands them out as
 * lists, by name or rendered to samples. Each sound is an array of layers; kRecipes ties that
 * array to a name, a sample rate, a length and a peak, and kScores does the same for melodies and
 * chords. clips() walks both tables into one list whose entries point back into them, and render()
 * follows that pointer to the engine's sound or score renderer. The tables are constant and no
 * state is kept between calls, so the methods need no particular order.
 */
#include "game/audio/sound_catalogue.h"

#include <algorithm>
#include <cctype>

namespace {

using engine::MusicScore;
using engine::ScoreChord;
using engine::ScoreInstrument;
using engine::ScoreNote;
using engine::SoundLayer;
using engine::SoundRecipe;
using S = engine::LayerSource;
using F = engine::LayerFilter;

// --- shots: a crack (bright noise, a few ms), a body (darker noise), a thump (a falling sine)
// and, for the automatics, the action's click. The forest's reverb is the tail.

constexpr SoundLayer kPistolFire[] = {
    {.source = S::Noise, .length = 0.05f, .gain = 1.0f, .decay = 0.006f, .pitchFrom = 4200, .pitchTo = 2600, .sweep = 0.03f, .filter = F::BandPass, .resonance = 0.9f, .seed = 11},
    {.source = S::Noise, .length = 0.3f, .gain = 0.8f, .decay = 0.04f, .pitchFrom = 1800, .pitchTo = 700, .sweep = 0.1f, .filter = F::LowPass, .seed = 12},
    {.source = S::Sine, .length = 0.25f, .gain = 0.7f, .decay = 0.04f, .pitchFrom = 190, .pitchTo = 70, .sweep = 0.08f},
};
// Deeper and longer than the pistol: the thump falls from 120 to 38 Hz where the pistol's stops at
// 70. The longest layer ends at 0.7 s and the recipe runs 1.3 s, which leaves 0.6 s for the reverb
// to ring out.
constexpr SoundLayer kShotgunFire[] = {
    {.source = S::Noise, .length = 0.08f, .gain = 0.8f, .decay = 0.01f, .pitchFrom = 2600, .pitchTo = 1500, .sweep = 0.05f, .filter = F::BandPass, .resonance = 0.8f, .seed = 21},
    {.source = S::Noise, .length = 0.7f, .gain = 1.0f, .decay = 0.12f, .pitchFrom = 900, .pitchTo = 250, .sweep = 0.3f, .filter = F::LowPass, .seed = 22},
    {.source = S::Sine, .length = 0.6f, .gain = 1.0f, .decay = 0.12f, .pitchFrom = 120, .pitchTo = 38, .sweep = 0.25f},
};
// The action's click starts at 0.035 s, just after the 0.03 s crack has ended, so the two are
// heard apart. The layers are kept short, the longest 0.15 s, to suit a recipe of only 0.45 s.
constexpr SoundLayer kMp5Fire[] = {
    {.source = S::Noise, .length = 0.03f, .gain = 1.0f, .decay = 0.004f, .pitchFrom = 5200, .pitchTo = 4000, .sweep = 0.02f, .filter = F::BandPass, .resonance = 1.2f, .seed = 31},
    {.source = S::Noise, .length = 0.15f, .gain = 0.6f, .decay = 0.02f, .pitchFrom = 2400, .pitchTo = 1200, .sweep = 0.05f, .filter = F::LowPass, .seed = 32},
    {.source = S::Sine, .length = 0.12f, .gain = 0.45f, .decay = 0.025f, .pitchFrom = 260, .pitchTo = 120, .sweep = 0.05f},
    {.source = S::Noise, .start = 0.035f, .length = 0.02f, .gain = 0.35f, .decay = 0.004f, .pitchFrom = 3500, .pitchTo = 3500, .filter = F::BandPass, .resonance = 4, .seed = 33},
};
// The body goes through a band-pass instead of the low-pass the other guns use, which takes out
// its lowest part and leaves that to the sine, falling from 150 to 55 Hz. The click is lower than
// the other two automatics' clicks, at 2200 Hz.
constexpr SoundLayer kAk47Fire[] = {
    {.source = S::Noise, .length = 0.06f, .gain = 1.0f, .decay = 0.008f, .pitchFrom = 2800, .pitchTo = 1800, .sweep = 0.04f, .filter = F::BandPass, .resonance = 0.8f, .seed = 41},
    {.source = S::Noise, .length = 0.4f, .gain = 0.9f, .decay = 0.055f, .pitchFrom = 950, .pitchTo = 600, .sweep = 0.1f, .filter = F::BandPass, .resonance = 1.0f, .seed = 42},
    {.source = S::Sine, .length = 0.3f, .gain = 0.8f, .decay = 0.06f, .pitchFrom = 150, .pitchTo = 55, .sweep = 0.1f},
    {.source = S::Noise, .start = 0.05f, .length = 0.03f, .gain = 0.3f, .decay = 0.006f, .pitchFrom = 2200, .pitchTo = 2200, .filter = F::BandPass, .resonance = 3, .seed = 43},
};
// The crack is high-passed, so it keeps everything above its falling corner and sounds sharper
// than the band-passed cracks. The click waits until 0.045 s, past the crack's 0.04 s.
constexpr SoundLayer kM4Fire[] = {
    {.source = S::Noise, .length = 0.04f, .gain = 1.0f, .decay = 0.006f, .pitchFrom = 6000, .pitchTo = 3500, .sweep = 0.03f, .filter = F::HighPass, .seed = 51},
    {.source = S::Noise, .length = 0.3f, .gain = 0.7f, .decay = 0.035f, .pitchFrom = 2000, .pitchTo = 900, .sweep = 0.08f, .filter = F::LowPass, .seed = 52},
    {.source = S::Sine, .length = 0.2f, .gain = 0.6f, .decay = 0.04f, .pitchFrom = 175, .pitchTo = 70, .sweep = 0.07f},
    {.source = S::Noise, .start = 0.045f, .length = 0.02f, .gain = 0.3f, .decay = 0.004f, .pitchFrom = 4500, .pitchTo = 4500, .filter = F::BandPass, .resonance = 5, .seed = 53},
};
// The heavy report rolls back from the hills: echoes of darker noise, each weaker and later.
constexpr SoundLayer kSniperFire[] = {
    {.source = S::Noise, .length = 0.08f, .gain = 1.0f, .decay = 0.01f, .pitchFrom = 3200, .pitchTo = 2000, .sweep = 0.05f, .filter = F::BandPass, .resonance = 0.8f, .seed = 61},
    {.source = S::Noise, .length = 0.9f, .gain = 1.0f, .decay = 0.15f, .pitchFrom = 1000, .pitchTo = 300, .sweep = 0.4f, .filter = F::LowPass, .seed = 62},
    {.source = S::Sine, .length = 0.8f, .gain = 1.0f, .decay = 0.15f, .pitchFrom = 95, .pitchTo = 34, .sweep = 0.3f},
    {.source = S::Noise, .start = 0.35f, .length = 0.6f, .gain = 0.45f, .attack = 0.02f, .decay = 0.18f, .pitchFrom = 600, .pitchTo = 300, .sweep = 0.4f, .filter = F::LowPass, .repeats = 5, .every = 0.38f, .repeatGain = 0.6f, .jitter = 0.06f, .seed = 63},
};
// The grenade in hand: the pin's ping, the lever's snap and the throw's whoosh.
constexpr SoundLayer kGrenadeFire[] = {
    {.source = S::Sine, .length = 0.25f, .gain = 0.5f, .decay = 0.06f, .pitchFrom = 2900, .pitchTo = 2900},
    {.source = S::Sine, .length = 0.2f, .gain = 0.3f, .decay = 0.04f, .pitchFrom = 4700, .pitchTo = 4700},
    {.source = S::Noise, .length = 0.02f, .gain = 0.5f, .decay = 0.005f, .pitchFrom = 3000, .pitchTo = 3000, .filter = F::BandPass, .resonance = 3, .seed = 71},
    {.source = S::Noise, .start = 0.12f, .length = 0.03f, .gain = 0.6f, .decay = 0.006f, .pitchFrom = 1800, .pitchTo = 1800, .filter = F::BandPass, .resonance = 3, .seed = 72},
    {.source = S::Noise, .start = 0.2f, .length = 0.4f, .gain = 0.6f, .attack = 0.15f, .decay = 0.1f, .pitchFrom = 500, .pitchTo = 1400, .sweep = 0.3f, .filter = F::BandPass, .resonance = 1.5f, .seed = 73},
};
// The last layer is the patter of debris: short ticks that begin at 0.25 s and follow each other
// about every 0.07 s, each weaker, spread over roughly the next second. The low-passed body lasts
// 2.0 s, so the recipe's 3.0 s leaves a second for the tail.
constexpr SoundLayer kExplosion[] = {
    {.source = S::Noise, .length = 0.1f, .gain = 0.8f, .decay = 0.02f, .pitchFrom = 1800, .pitchTo = 900, .sweep = 0.05f, .filter = F::BandPass, .resonance = 0.7f, .seed = 81},
    {.source = S::Noise, .length = 2.0f, .gain = 1.0f, .attack = 0.005f, .decay = 0.45f, .pitchFrom = 500, .pitchTo = 120, .sweep = 1.0f, .filter = F::LowPass, .seed = 82},
    {.source = S::Sine, .length = 1.4f, .gain = 1.0f, .attack = 0.004f, .decay = 0.35f, .pitchFrom = 70, .pitchTo = 24, .sweep = 0.8f},
    {.source = S::Noise, .start = 0.25f, .length = 0.05f, .gain = 0.15f, .decay = 0.01f, .pitchFrom = 3500, .pitchTo = 3500, .filter = F::BandPass, .resonance = 2, .repeats = 14, .every = 0.07f, .repeatGain = 0.85f, .jitter = 0.03f, .seed = 83},
};

// --- the hands: magazines, slides, bolts. A click is a short band of noise; a slide glides.

constexpr SoundLayer click(float start, float hz, float gain, uint32_t seed, float q = 3) {
    // Both pitches are hz, so the band stays put and no sweep is given. A higher q narrows the
    // band and makes the click ring more like thin metal; the heavy parts pass 2. A click ends
    // 0.04 s after its start, which the recipe's length has to cover.
    return {.source = S::Noise, .start = start, .length = 0.04f, .gain = gain, .decay = 0.006f, .pitchFrom = hz, .pitchTo = hz, .filter = F::BandPass, .resonance = q, .seed = seed};
}
// A slide ends at start + seconds, and callers time the click that stops it by that sum. In
// kShotgunReload, 0.02 + 0.12 gives 0.14, where the click and the clunk land.
constexpr SoundLayer slide(float start, float seconds, float fromHz, float toHz, float gain, uint32_t seed) {
    // The attack, the decay and the sweep all scale with the length, so a short slide keeps the
    // shape of a long one: one of 0.2 s swells for 0.06 s and glides for the whole 0.2 s.
    return {.source = S::Noise, .start = start, .length = seconds, .gain = gain, .attack = seconds * 0.3f, .decay = seconds, .pitchFrom = fromHz, .pitchTo = toHz, .sweep = seconds, .filter = F::BandPass, .resonance = 2, .seed = seed};
}
// Gives weight under a click, so it is mostly placed at the same start as one. It takes no seed
// because it is a plain sine, with no noise and no repeats.
constexpr SoundLayer clunk(float start, float hz, float gain) {
    // hz is the pitch it settles on, not the one it starts at: clunk(0.88f, 320, 0.5f) starts at
    // 448 Hz and drops to 320 within 0.02 s.
    return {.source = S::Sine, .start = start, .length = 0.08f, .gain = gain, .decay = 0.02f, .pitchFrom = hz * 1.4f, .pitchTo = hz, .sweep = 0.02f};
}

// The second slide ends at 0.85 s, just ahead of the click and clunk at 0.88 that seat the
// magazine. The last click ends at 1.29 s, inside the recipe's 1.4 s; a step moved later needs
// that length raised too. Each noise layer in these tables has a seed of its own, so a new one
// should take an unused number.
constexpr SoundLayer kPistolReload[] = {
    click(0.1f, 2500, 0.6f, 101), slide(0.15f, 0.2f, 900, 1500, 0.3f, 102), slide(0.6f, 0.25f, 1500, 800, 0.3f, 103),
    click(0.88f, 1800, 0.9f, 104), clunk(0.88f, 320, 0.5f), click(1.15f, 3000, 0.7f, 105), click(1.25f, 2200, 0.9f, 106),
};
// Much shorter than the other reloads: everything is over by 0.22 s, when the clunk ends, in a
// recipe of 0.3 s.
constexpr SoundLayer kShotgunReload[] = {
    slide(0.02f, 0.12f, 700, 1200, 0.4f, 111), click(0.14f, 1400, 0.9f, 112, 2), clunk(0.14f, 220, 0.6f),
};
// The slide down in pitch takes the magazine out and the slide up brings the next one in. The last
// slide ends at 1.48 + 0.12 = 1.6 s, exactly where the loudest click closes the action.
constexpr SoundLayer kMp5Reload[] = {
    click(0.2f, 2000, 0.7f, 121), slide(0.25f, 0.25f, 1200, 600, 0.3f, 122), slide(0.9f, 0.2f, 600, 1200, 0.3f, 123),
    click(1.05f, 1600, 0.9f, 124), click(1.45f, 2800, 0.6f, 125), slide(1.48f, 0.12f, 2500, 1500, 0.3f, 126),
    click(1.6f, 2100, 1.0f, 127),
};
// Lower clicks with a wider band (q of 2) make this one heavier than the MP5's. The slide in ends
// at 1.25 s, together with the click and clunk that lock the magazine, and the last click ends at
// 1.96 s of 2.1.
constexpr SoundLayer kAk47Reload[] = {
    click(0.25f, 1300, 0.8f, 131, 2), clunk(0.25f, 260, 0.5f), slide(0.3f, 0.3f, 800, 400, 0.35f, 132),
    slide(1.0f, 0.25f, 400, 900, 0.35f, 133), click(1.25f, 1100, 1.0f, 134, 2), clunk(1.25f, 200, 0.7f),
    slide(1.75f, 0.15f, 1800, 900, 0.4f, 135), click(1.92f, 1500, 1.0f, 136, 2),
};
// The action closes without a slide: one narrow click (q of 6) at 1.7 s, with a high, quiet clunk
// under it that falls from 1260 to 900 Hz. That clunk is the last to end, at 1.78 s of the
// recipe's 1.85.
constexpr SoundLayer kM4Reload[] = {
    click(0.2f, 3200, 0.6f, 141), slide(0.22f, 0.25f, 1500, 700, 0.3f, 142), slide(0.95f, 0.2f, 700, 1500, 0.3f, 143),
    click(1.12f, 2400, 0.9f, 144), click(1.7f, 4200, 0.8f, 145, 6), clunk(1.7f, 900, 0.3f),
};
// The opening slide rises from 900 to 1600 Hz and the closing one mirrors it. Between them a
// single repeating layer, 0.25 s apart from 0.9 s on, stands for the rounds going in; even four
// steps reach only 1.9 s, clear of the closing slide at 2.1.
constexpr SoundLayer kSniperReload[] = {
    click(0.2f, 1500, 0.7f, 151), slide(0.3f, 0.18f, 900, 1600, 0.4f, 152), click(0.48f, 2000, 0.8f, 153),
    {.source = S::Noise, .start = 0.9f, .length = 0.05f, .gain = 0.7f, .decay = 0.008f, .pitchFrom = 2600, .pitchTo = 2600, .filter = F::BandPass, .resonance = 3, .repeats = 4, .every = 0.25f, .repeatGain = 0.95f, .jitter = 0.02f, .seed = 154},
    slide(2.1f, 0.18f, 1600, 900, 0.4f, 155), click(2.3f, 1700, 0.9f, 156), click(2.45f, 1200, 1.0f, 157, 2),
    clunk(2.45f, 240, 0.5f),
};
constexpr SoundLayer kSniperBolt[] = {
    click(0.0f, 1500, 0.7f, 161), slide(0.06f, 0.16f, 900, 1700, 0.45f, 162), click(0.23f, 2100, 0.8f, 163),
    slide(0.36f, 0.15f, 1700, 900, 0.45f, 164), click(0.52f, 1700, 0.9f, 165), click(0.62f, 1200, 1.0f, 166, 2),
};

// The dry-fire sounds start at zero, so they answer the trigger at once. The six guns have one and
// the grenade has none, nor has it a reload, so a lookup of either name finds nothing.
constexpr SoundLayer kPistolEmpty[] = {click(0.0f, 3200, 1.0f, 171, 4)};
// The low clunk, from 252 down to 180 Hz, sets the big gun apart from the pistol's bare click. It
// lasts 0.08 s, and the recipe is 0.12 s for it.
constexpr SoundLayer kShotgunEmpty[] = {click(0.0f, 1200, 1.0f, 172, 2), clunk(0.0f, 180, 0.6f)};
// The second click starts at 0.03 s, before the first one's 0.04 s are up, so the pair is heard as
// one rattle.
constexpr SoundLayer kMp5Empty[] = {click(0.0f, 2600, 1.0f, 173, 5), click(0.03f, 3800, 0.4f, 174, 5)};
// The clunk settles at 300 Hz, well above the shotgun's 180, so the two stay apart although both
// clicks are low and wide.
constexpr SoundLayer kAk47Empty[] = {click(0.0f, 1500, 1.0f, 175, 2), clunk(0.0f, 300, 0.5f)};
// The highest of the dry clicks, with the narrowest band; its quiet clunk ends near 1100 Hz and
// adds a ring rather than weight.
constexpr SoundLayer kM4Empty[] = {click(0.0f, 4000, 1.0f, 176, 6), clunk(0.0f, 1100, 0.25f)};
// Here the second click is lower than the first and starts at 0.05 s, after the first has ended,
// so two parts are heard. It ends at 0.09 s of the recipe's 0.14.
constexpr SoundLayer kSniperEmpty[] = {click(0.0f, 1800, 1.0f, 177, 3), click(0.05f, 1100, 0.7f, 178, 2)};

// Taking a weapon out: cloth, a hand on metal, the safety.
constexpr SoundLayer kPistolSwitch[] = {slide(0.0f, 0.15f, 1500, 3000, 0.3f, 181), click(0.18f, 2800, 0.8f, 182)};
// The second click, at 0.4 s, ends at 0.44, which is why this recipe is the longest of the
// switches at 0.5 s.
constexpr SoundLayer kShotgunSwitch[] = {slide(0.0f, 0.25f, 600, 1400, 0.4f, 183), click(0.25f, 1100, 0.9f, 184, 2), clunk(0.25f, 160, 0.6f), click(0.4f, 1400, 0.9f, 185, 2)};
// Two clicks with a narrow band, the second higher and softer, give a light, thin sound. The last
// ends at 0.34 s of 0.4.
constexpr SoundLayer kMp5Switch[] = {slide(0.0f, 0.2f, 1200, 2500, 0.3f, 186), click(0.22f, 2400, 0.8f, 187, 5), click(0.3f, 3400, 0.5f, 188, 5)};
// The click and the clunk share the start 0.27 s, just after the slide's 0.25, and so are heard as
// one heavy part.
constexpr SoundLayer kAk47Switch[] = {slide(0.0f, 0.25f, 700, 1500, 0.4f, 189), click(0.27f, 1300, 1.0f, 190, 2), clunk(0.27f, 240, 0.5f)};
// One click and no clunk keeps it light; at 3800 Hz the click is close to the weapon's dry click,
// so the two sound related.
constexpr SoundLayer kM4Switch[] = {slide(0.0f, 0.2f, 1400, 2800, 0.3f, 191), click(0.22f, 3800, 0.9f, 192, 6)};
// The slowest draw, with a slide of 0.3 s. The clunk runs from 0.32 to 0.4 s, inside the recipe's
// 0.45.
constexpr SoundLayer kSniperSwitch[] = {slide(0.0f, 0.3f, 800, 1600, 0.4f, 193), click(0.32f, 1600, 0.8f, 194), clunk(0.32f, 200, 0.5f)};
// Nothing heavy is moved here, so the click is at half the level or less of the main click in the
// guns' switches, and there is no clunk.
constexpr SoundLayer kGrenadeSwitch[] = {slide(0.0f, 0.2f, 900, 2000, 0.35f, 195), click(0.2f, 2400, 0.4f, 196, 6)};

// Casings land a moment after the shot (the delay is the shooter's); brass rings, a hull thuds.
constexpr SoundLayer kBrassShell[] = {
    {.source = S::Sine, .length = 0.12f, .gain = 0.6f, .decay = 0.03f, .pitchFrom = 5200, .pitchTo = 5200, .repeats = 3, .every = 0.09f, .repeatGain = 0.5f, .jitter = 0.02f},
    {.source = S::Sine, .length = 0.1f, .gain = 0.4f, .decay = 0.025f, .pitchFrom = 7400, .pitchTo = 7400, .repeats = 3, .every = 0.09f, .repeatGain = 0.5f, .jitter = 0.02f, .seed = 2},
};
// A dull band at 900 Hz takes the place of the brass's ring. Both layers use the same repeat
// spacing, level and jitter range, so the bounces of the one go with those of the other; change
// them together.
constexpr SoundLayer kShotgunShell[] = {
    {.source = S::Noise, .length = 0.06f, .gain = 0.8f, .decay = 0.015f, .pitchFrom = 900, .pitchTo = 900, .filter = F::BandPass, .resonance = 2, .repeats = 2, .every = 0.12f, .repeatGain = 0.45f, .jitter = 0.03f, .seed = 201},
    {.source = S::Sine, .length = 0.08f, .gain = 0.4f, .decay = 0.02f, .pitchFrom = 1900, .pitchTo = 1900, .repeats = 2, .every = 0.12f, .repeatGain = 0.45f, .jitter = 0.03f, .seed = 202},
};
// A bigger case than the brass above: lower tones (3900 and 6100 Hz), longer rings and 0.13 s
// between bounces instead of 0.09. Three steps and a ring come to 0.39 + 0.2 = 0.59 s before
// jitter, which nearly fills the recipe's 0.6.
constexpr SoundLayer kSniperShell[] = {
    {.source = S::Sine, .length = 0.2f, .gain = 0.6f, .decay = 0.05f, .pitchFrom = 3900, .pitchTo = 3900, .repeats = 3, .every = 0.13f, .repeatGain = 0.5f, .jitter = 0.03f, .seed = 203},
    {.source = S::Sine, .length = 0.16f, .gain = 0.4f, .decay = 0.04f, .pitchFrom = 6100, .pitchTo = 6100, .repeats = 3, .every = 0.13f, .repeatGain = 0.5f, .jitter = 0.03f, .seed = 204},
};

// --- feet and bullets on the world.

constexpr SoundLayer kStepGrass[] = {
    {.source = S::Noise, .length = 0.18f, .gain = 0.6f, .attack = 0.01f, .decay = 0.045f, .pitchFrom = 2200, .pitchTo = 1200, .sweep = 0.1f, .filter = F::BandPass, .resonance = 0.8f, .seed = 301},
    {.source = S::Sine, .length = 0.1f, .gain = 0.5f, .attack = 0.005f, .decay = 0.03f, .pitchFrom = 110, .pitchTo = 70, .sweep = 0.05f},
};
// Beside the walking step it is louder, starts brighter and reaches full level in 0.004 s instead
// of 0.01. It is also a little shorter, so that quick steps crowd each other less.
constexpr SoundLayer kStepSprint[] = {
    {.source = S::Noise, .length = 0.16f, .gain = 0.8f, .attack = 0.004f, .decay = 0.04f, .pitchFrom = 2600, .pitchTo = 1300, .sweep = 0.08f, .filter = F::BandPass, .resonance = 0.8f, .seed = 302},
    {.source = S::Sine, .length = 0.1f, .gain = 0.7f, .attack = 0.003f, .decay = 0.03f, .pitchFrom = 130, .pitchTo = 70, .sweep = 0.05f},
};
// The noise rises, from 500 to 2400 Hz, where the steps on dry ground fall: that makes a splash.
// The repeated sines are bubbles, each one gliding up in 0.05 s.
constexpr SoundLayer kStepWater[] = {
    {.source = S::Noise, .length = 0.35f, .gain = 0.7f, .attack = 0.02f, .decay = 0.1f, .pitchFrom = 500, .pitchTo = 2400, .sweep = 0.25f, .filter = F::BandPass, .resonance = 1.5f, .seed = 303},
    {.source = S::Sine, .start = 0.05f, .length = 0.06f, .gain = 0.25f, .decay = 0.02f, .pitchFrom = 700, .pitchTo = 1500, .sweep = 0.05f, .repeats = 3, .every = 0.05f, .repeatGain = 0.7f, .jitter = 0.02f, .seed = 304},
};
// The sine is the stronger layer here, at 1.0 against 0.7; in the steps the noise leads. That puts
// the body's weight ahead of the rustle.
constexpr SoundLayer kLand[] = {
    {.source = S::Sine, .length = 0.2f, .gain = 1.0f, .attack = 0.003f, .decay = 0.06f, .pitchFrom = 120, .pitchTo = 50, .sweep = 0.1f},
    {.source = S::Noise, .length = 0.25f, .gain = 0.7f, .attack = 0.005f, .decay = 0.06f, .pitchFrom = 1800, .pitchTo = 900, .sweep = 0.1f, .filter = F::BandPass, .resonance = 0.7f, .seed = 305},
};
// The thud comes first and the high hiss of thrown dirt follows 0.02 s later, swelling for another
// 0.02, so it does not blur the hit.
constexpr SoundLayer kImpactGround[] = {
    {.source = S::Noise, .length = 0.2f, .gain = 0.9f, .decay = 0.04f, .pitchFrom = 1200, .pitchTo = 500, .sweep = 0.1f, .filter = F::LowPass, .seed = 311},
    {.source = S::Noise, .start = 0.02f, .length = 0.2f, .gain = 0.3f, .attack = 0.02f, .decay = 0.06f, .pitchFrom = 4000, .pitchTo = 4000, .filter = F::HighPass, .seed = 312},
};
// The knock comes from a narrow band at 650 Hz with a tone near half that pitch under it. The
// third layer is the bullet's snap, gone after 0.03 s.
constexpr SoundLayer kImpactWood[] = {
    {.source = S::Noise, .length = 0.12f, .gain = 0.9f, .decay = 0.02f, .pitchFrom = 650, .pitchTo = 650, .filter = F::BandPass, .resonance = 5, .seed = 313},
    {.source = S::Sine, .length = 0.15f, .gain = 0.5f, .decay = 0.04f, .pitchFrom = 330, .pitchTo = 300, .sweep = 0.05f},
    {.source = S::Noise, .length = 0.03f, .gain = 0.4f, .decay = 0.004f, .pitchFrom = 3000, .pitchTo = 3000, .filter = F::BandPass, .resonance = 2, .seed = 314},
};
// No bright layer is added: the noise is low-passed from 600 Hz down, so this hit stays dull where
// the wood and the barrel have a snap.
constexpr SoundLayer kImpactFlesh[] = {
    {.source = S::Noise, .length = 0.15f, .gain = 1.0f, .decay = 0.035f, .pitchFrom = 600, .pitchTo = 250, .sweep = 0.06f, .filter = F::LowPass, .seed = 315},
    {.source = S::Sine, .length = 0.12f, .gain = 0.6f, .decay = 0.03f, .pitchFrom = 140, .pitchTo = 80, .sweep = 0.05f},
};
// The four tones are not whole multiples of the lowest (1130 / 690 is about 1.64, 1790 / 690 about
// 2.59), and such a series is heard as struck metal, not as a note. The higher a tone, the sooner
// it dies. The lowest lasts 0.9 s, the full length of the recipe.
constexpr SoundLayer kImpactBarrel[] = {
    {.source = S::Sine, .length = 0.9f, .gain = 0.5f, .decay = 0.25f, .pitchFrom = 690, .pitchTo = 690},
    {.source = S::Sine, .length = 0.7f, .gain = 0.35f, .decay = 0.18f, .pitchFrom = 1130, .pitchTo = 1130},
    {.source = S::Sine, .length = 0.5f, .gain = 0.25f, .decay = 0.12f, .pitchFrom = 1790, .pitchTo = 1790},
    {.source = S::Sine, .length = 0.4f, .gain = 0.2f, .decay = 0.08f, .pitchFrom = 2610, .pitchTo = 2610},
    {.source = S::Noise, .length = 0.04f, .gain = 0.7f, .decay = 0.006f, .pitchFrom = 3500, .pitchTo = 3500, .filter = F::BandPass, .resonance = 1.5f, .seed = 316},
};

// --- the deer.

constexpr SoundLayer kDeerSnort[] = {
    {.source = S::Noise, .length = 0.45f, .gain = 1.0f, .attack = 0.03f, .hold = 0.08f, .decay = 0.12f, .pitchFrom = 1400, .pitchTo = 600, .sweep = 0.4f, .filter = F::BandPass, .resonance = 1.2f, .wobbleHz = 28, .wobbleDepth = 0.5f, .seed = 401},
    {.source = S::Saw, .length = 0.3f, .gain = 0.25f, .attack = 0.02f, .decay = 0.1f, .pitchFrom = 190, .pitchTo = 140, .sweep = 0.3f, .filter = F::LowPass, .cutoffRatio = 3},
};
// One gallop stride: four hooves, the last two closer together; the loop repeats it.
constexpr SoundLayer hoof(float start, float gain, uint32_t seed) {
    // The layer's end is start + 0.09 s, and in a loop that has to stay before the loop point: the
    // last hoof ends at 0.37 + 0.09 = 0.46 s of 0.5.
    return {.source = S::Noise, .start = start, .length = 0.09f, .gain = gain, .attack = 0.002f, .decay = 0.02f, .pitchFrom = 700, .pitchTo = 300, .sweep = 0.05f, .filter = F::LowPass, .seed = seed};
}
// The weight under a hoof, placed at the same start and with a lower gain, so that the noise still
// leads.
constexpr SoundLayer thud(float start, float gain) {
    return {.source = S::Sine, .start = start, .length = 0.08f, .gain = gain, .attack = 0.002f, .decay = 0.025f, .pitchFrom = 140, .pitchTo = 70, .sweep = 0.04f};
}
// The gaps between the beats are 0.11, 0.19 and 0.07 s, and the 0.5 s loop adds 0.13 from the last
// hoof back to the first. The recipe's length is therefore part of the rhythm: making it longer
// puts a limp in the stride.
constexpr SoundLayer kDeerHooves[] = {
    hoof(0.0f, 0.9f, 411), thud(0.0f, 0.6f), hoof(0.11f, 0.7f, 412), thud(0.11f, 0.4f),
    hoof(0.3f, 1.0f, 413), thud(0.3f, 0.7f), hoof(0.37f, 0.8f, 414), thud(0.37f, 0.5f),
};
// The roughness comes from the wobble: at 32 a second the 0.35 s voice gets about eleven of them,
// too fast to hear singly. The noise adds breath at well under half the voice's level.
constexpr SoundLayer kDeerGrunt[] = {
    {.source = S::Saw, .length = 0.35f, .gain = 0.8f, .attack = 0.02f, .hold = 0.05f, .decay = 0.12f, .pitchFrom = 170, .pitchTo = 105, .sweep = 0.3f, .filter = F::LowPass, .cutoffRatio = 4, .wobbleHz = 32, .wobbleDepth = 0.4f},
    {.source = S::Noise, .length = 0.3f, .gain = 0.3f, .attack = 0.02f, .decay = 0.1f, .pitchFrom = 900, .pitchTo = 500, .sweep = 0.3f, .filter = F::BandPass, .seed = 421},
};
// The body lands twice: the main thud at zero and a softer one at 0.4 s. The rustle of the brush
// spans the gap between them and ends at 0.75 s, within the recipe's 0.8.
constexpr SoundLayer kDeerFall[] = {
    {.source = S::Sine, .length = 0.35f, .gain = 1.0f, .attack = 0.005f, .decay = 0.08f, .pitchFrom = 90, .pitchTo = 45, .sweep = 0.15f},
    {.source = S::Noise, .length = 0.3f, .gain = 0.7f, .attack = 0.005f, .decay = 0.07f, .pitchFrom = 800, .pitchTo = 300, .sweep = 0.15f, .filter = F::LowPass, .seed = 431},
    {.source = S::Noise, .start = 0.05f, .length = 0.7f, .gain = 0.35f, .attack = 0.05f, .decay = 0.2f, .pitchFrom = 3500, .pitchTo = 2500, .sweep = 0.5f, .filter = F::BandPass, .resonance = 0.6f, .seed = 432},
    {.source = S::Sine, .start = 0.4f, .length = 0.2f, .gain = 0.4f, .attack = 0.005f, .decay = 0.05f, .pitchFrom = 80, .pitchTo = 50, .sweep = 0.1f},
};
// A saw gliding down from 620 to 380 Hz is the voice, and the faint noise beside it the breath.
// Both start at 0.02 s and end at 0.82, so the voice and its breath stay together.
constexpr SoundLayer kDeerCall[] = {
    {.source = S::Saw, .start = 0.02f, .length = 0.8f, .gain = 0.6f, .attack = 0.04f, .decay = 0.35f, .pitchFrom = 620, .pitchTo = 380, .sweep = 0.7f, .filter = F::LowPass, .cutoffRatio = 3},
    {.source = S::Noise, .start = 0.02f, .length = 0.8f, .gain = 0.1f, .attack = 0.04f, .decay = 0.3f, .pitchFrom = 1500, .pitchTo = 1500, .filter = F::BandPass, .seed = 441},
};

// --- the woods' beds: each layer runs two seconds past the loop's end and fades in and out
// over those two seconds, so the fold at the loop point is a crossfade.

constexpr SoundLayer kWind[] = {
    {.source = S::Noise, .length = 10.0f, .gain = 0.8f, .attack = 2, .decay = 0, .release = 2, .pitchFrom = 400, .pitchTo = 400, .filter = F::BandPass, .resonance = 0.6f, .wobbleHz = 0.125f, .wobbleDepth = 0.6f, .seed = 501},
    {.source = S::Noise, .length = 10.0f, .gain = 0.35f, .attack = 2, .decay = 0, .release = 2, .pitchFrom = 1600, .pitchTo = 1600, .filter = F::BandPass, .resonance = 1.2f, .wobbleHz = 0.375f, .wobbleDepth = 0.8f, .seed = 502},
};
// These calls need no crossfade, since they end before the loop point: the latest, the trill,
// stops at 6.5 + 0.6 = 7.1 s of 8. A call moved later has to keep that margin or it will run over
// the loop's end.
constexpr SoundLayer kBirds[] = {
    // A finch's quick rising chirps, in bursts.
    {.source = S::Sine, .start = 0.3f, .length = 0.07f, .gain = 0.6f, .attack = 0.01f, .decay = 0.03f, .pitchFrom = 3200, .pitchTo = 4600, .sweep = 0.06f, .repeats = 4, .every = 0.11f, .repeatGain = 0.9f, .jitter = 0.01f, .seed = 511},
    {.source = S::Sine, .start = 3.1f, .length = 0.07f, .gain = 0.5f, .attack = 0.01f, .decay = 0.03f, .pitchFrom = 3400, .pitchTo = 4800, .sweep = 0.06f, .repeats = 5, .every = 0.1f, .repeatGain = 0.9f, .jitter = 0.01f, .seed = 512},
    // A thrush's falling two-note call, further off.
    {.source = S::Sine, .start = 1.6f, .length = 0.25f, .gain = 0.35f, .attack = 0.02f, .decay = 0.12f, .pitchFrom = 2600, .pitchTo = 2100, .sweep = 0.2f, .repeats = 1, .every = 0.35f, .repeatGain = 0.8f, .seed = 513},
    {.source = S::Sine, .start = 5.2f, .length = 0.25f, .gain = 0.3f, .attack = 0.02f, .decay = 0.12f, .pitchFrom = 2500, .pitchTo = 2000, .sweep = 0.2f, .repeats = 2, .every = 0.35f, .repeatGain = 0.8f, .seed = 514},
    // A trill.
    {.source = S::Sine, .start = 6.5f, .length = 0.6f, .gain = 0.25f, .attack = 0.05f, .decay = 0.3f, .pitchFrom = 3800, .pitchTo = 3500, .sweep = 0.6f, .wobbleHz = 22, .wobbleDepth = 0.9f, .seed = 515},
};
// The loop is 4 s and the layers 6, so the fade out from 4 to 6 s folds onto the fade in from 0 to
// 2. The wobbles come to whole counts per loop (36, 13 and 1 a second give 144, 52 and 4), as the
// wind's do in its 8 s (1 and 3), so they are in step where the ends overlap. Keep that when
// changing a rate or the length.
constexpr SoundLayer kInsects[] = {
    {.source = S::Sine, .length = 6.0f, .gain = 0.5f, .attack = 2, .decay = 0, .release = 2, .pitchFrom = 4400, .pitchTo = 4400, .wobbleHz = 36, .wobbleDepth = 0.9f},
    {.source = S::Noise, .length = 6.0f, .gain = 0.4f, .attack = 2, .decay = 0, .release = 2, .pitchFrom = 6500, .pitchTo = 6500, .filter = F::BandPass, .resonance = 3, .wobbleHz = 13, .wobbleDepth = 0.85f, .seed = 521},
    {.source = S::Sine, .length = 6.0f, .gain = 0.2f, .attack = 2, .decay = 0, .release = 2, .pitchFrom = 5100, .pitchTo = 5100, .wobbleHz = 1, .wobbleDepth = 0.7f},
};

// --- the player and the HUD.

constexpr SoundLayer kHitMarker[] = {
    {.source = S::Sine, .length = 0.05f, .gain = 0.7f, .decay = 0.012f, .pitchFrom = 2600, .pitchTo = 2100, .sweep = 0.03f},
    click(0.0f, 5000, 0.5f, 601, 2),
};
// The clunk is pitched high, falling from 1260 to 900 Hz, so it rounds off the click without
// sounding like a weapon part.
constexpr SoundLayer kButtonClick[] = {click(0.0f, 1900, 1.0f, 602, 3), clunk(0.0f, 900, 0.3f)};
// A voice dropping from 300 to 180 Hz over its whole 0.4 s, with a quarter as much noise for
// breath.
constexpr SoundLayer kPain[] = {
    {.source = S::Saw, .length = 0.4f, .gain = 0.8f, .attack = 0.02f, .decay = 0.15f, .pitchFrom = 300, .pitchTo = 180, .sweep = 0.4f, .filter = F::LowPass, .cutoffRatio = 4},
    {.source = S::Noise, .length = 0.3f, .gain = 0.2f, .attack = 0.02f, .decay = 0.1f, .pitchFrom = 1200, .pitchTo = 1200, .filter = F::BandPass, .seed = 611},
};
constexpr SoundLayer kDeath[] = {
    {.source = S::Saw, .length = 1.2f, .gain = 0.8f, .attack = 0.03f, .decay = 0.4f, .pitchFrom = 260, .pitchTo = 70, .sweep = 1.2f, .filter = F::LowPass, .cutoffRatio = 3},
    {.source = S::Sine, .start = 0.6f, .length = 0.3f, .gain = 0.7f, .attack = 0.005f, .decay = 0.08f, .pitchFrom = 90, .pitchTo = 45, .sweep = 0.15f},
};
// Everything slides down, the tone from 900 to 120 Hz and the noise from 3000 to 400, as if the
// world were slowing. kBulletTimeExit runs the same pitches the other way, so change the two as a
// pair.
constexpr SoundLayer kBulletTimeEnter[] = {
    {.source = S::Saw, .length = 0.7f, .gain = 0.6f, .attack = 0.05f, .decay = 0.4f, .pitchFrom = 900, .pitchTo = 120, .sweep = 0.7f, .filter = F::LowPass, .cutoffRatio = 2},
    {.source = S::Noise, .length = 0.7f, .gain = 0.3f, .attack = 0.1f, .decay = 0.3f, .pitchFrom = 3000, .pitchTo = 400, .sweep = 0.7f, .filter = F::BandPass, .seed = 621},
};
// The slow attack of 0.2 s, against 0.05 on the way in, lets the rising sweep swell instead of
// starting with a hit.
constexpr SoundLayer kBulletTimeExit[] = {
    {.source = S::Saw, .length = 0.6f, .gain = 0.6f, .attack = 0.2f, .decay = 0.3f, .pitchFrom = 120, .pitchTo = 900, .sweep = 0.6f, .filter = F::LowPass, .cutoffRatio = 2},
    {.source = S::Noise, .length = 0.6f, .gain = 0.3f, .attack = 0.2f, .decay = 0.3f, .pitchFrom = 400, .pitchTo = 3000, .sweep = 0.6f, .filter = F::BandPass, .seed = 622},
};

// --- the NPCs: a rifle, and short lines of speech (a voiced syllable per layer).

constexpr SoundLayer kNpcRifle[] = {
    {.source = S::Noise, .length = 0.06f, .gain = 1.0f, .decay = 0.008f, .pitchFrom = 2500, .pitchTo = 1600, .sweep = 0.04f, .filter = F::BandPass, .resonance = 0.8f, .seed = 701},
    {.source = S::Noise, .length = 0.4f, .gain = 0.9f, .decay = 0.06f, .pitchFrom = 1000, .pitchTo = 500, .sweep = 0.1f, .filter = F::LowPass, .seed = 702},
    {.source = S::Sine, .length = 0.3f, .gain = 0.7f, .decay = 0.06f, .pitchFrom = 140, .pitchTo = 55, .sweep = 0.1f},
};
// Callers place syllables 0.16 s apart, which is also the length of one, so a line runs on without
// gaps or overlaps. A line of n syllables lasts n times 0.16 s, and its recipe must be at least
// that long.
constexpr SoundLayer syllable(float start, float hz, float gain) {
    // Each syllable drops to 85 percent of its pitch, as speech does: one at 180 Hz ends at 153.
    // The melody of a line comes from the hz values alone.
    return {.source = S::Saw, .start = start, .length = 0.16f, .gain = gain, .attack = 0.015f, .decay = 0.12f, .pitchFrom = hz, .pitchTo = hz * 0.85f, .sweep = 0.16f, .filter = F::BandPass, .cutoffRatio = 3.5f, .resonance = 1.5f};
}
// Three syllables end at 0.48 s, in a recipe of 0.55.
constexpr SoundLayer kRangerFollow[] = {syllable(0, 180, 1), syllable(0.16f, 210, 1), syllable(0.32f, 160, 1)};
// Two syllables with a clear drop, 200 to 150 Hz, make it sound like an order and set it apart
// from the longer lines. It ends at 0.32 s of 0.4.
constexpr SoundLayer kRangerStay[] = {syllable(0, 200, 1), syllable(0.16f, 150, 1)};
// The pitch climbs over three syllables and drops on the fourth; the line ends at 0.64 s of 0.7.
constexpr SoundLayer kRangerMove[] = {syllable(0, 170, 1), syllable(0.16f, 190, 1), syllable(0.32f, 220, 1), syllable(0.48f, 180, 1)};
// Seven syllables that jump up and down between 180 and 300 Hz, the widest range of the spoken
// lines. The last ends at 0.96 + 0.16 = 1.12 s of 1.2.
constexpr SoundLayer kRangerJoke[] = {syllable(0, 220, 1), syllable(0.16f, 260, 1), syllable(0.32f, 200, 1), syllable(0.48f, 280, 1),
                                      syllable(0.64f, 240, 1), syllable(0.8f, 300, 1), syllable(0.96f, 180, 1)};
// Short, high and rising, so it is told at once from the low taunt; its peak in kRecipes is also
// the highest of the spoken lines.
constexpr SoundLayer kPoacherAlert[] = {syllable(0, 260, 1), syllable(0.16f, 300, 1)};
// The lowest of the lines, from 130 to 170 Hz, ending on its deepest syllable.
constexpr SoundLayer kPoacherTaunt[] = {syllable(0, 140, 1), syllable(0.16f, 170, 1), syllable(0.32f, 130, 1)};

// Shared by the pistol, the M4 and the NPC rifle, so a change here moves all three. The sounds
// that need another space write their own pair in kRecipes.
constexpr engine::SoundReverb kForest{0.25f, 0.9f};
// A default reverb with a name: the recipes are filled by position, so this place cannot be
// skipped when the layers come after it.
constexpr engine::SoundReverb kDry{};

// Shots at 32 kHz keep their crack; the hands and the feet are duller and smaller at
// 22.05 kHz; the long loops (music, the woods) are soft enough for 16 kHz. All of it fits the
// phone package's 4 MB for sound.
constexpr int kBright = 32000;
// A rate can carry pitches up to half its value, here 11,025 Hz, and the layers played at this
// rate are pitched well below that.
constexpr int kDull = 22050;
// This rate carries up to 8,000 Hz. The highest pitch in the loops that use it is the insects'
// band at 6500, so a brighter layer there would soon need a higher rate.
constexpr int kLong = 16000;

// The shots are driven into a soft clip: the same peak, about 6 dB more body in their first
// 50 ms, so a shot stands well clear of the music and the woods without passing the ceiling.
// The M4's is softer: its short crack and long forest tail would ring on too long.
constexpr float kShotDrive = 4;

// The values go by position: name, sample rate, length in seconds, peak, whether it loops, reverb,
// layers and, for the player's guns, the drive. Entries that leave out the drive keep the engine's
// default. Names must be unique, because a lookup returns the first match. The length has to cover
// the latest layer's end plus the tail wanted. Only the hooves, the wind, the birds and the
// insects loop.
constexpr SoundRecipe kRecipes[] = {
    {"M1911 Fire", kBright, 0.7f, 0.9f, false, kForest, kPistolFire, kShotDrive},
    {"Shotgun Fire", kBright, 1.3f, 0.95f, false, {0.35f, 1.4f}, kShotgunFire, kShotDrive},
    {"MP5 Fire", kBright, 0.45f, 0.85f, false, {0.2f, 0.6f}, kMp5Fire, kShotDrive},
    {"AK47 Fire", kBright, 0.8f, 0.9f, false, {0.3f, 1.0f}, kAk47Fire, kShotDrive},
    {"M4 Fire", kBright, 0.7f, 0.9f, false, kForest, kM4Fire, kShotDrive - 2},
    {"Sniper Fire", kBright, 3.0f, 0.95f, false, {0.4f, 2.5f}, kSniperFire, kShotDrive},
    {"Frag Grenade Fire", kDull, 0.65f, 0.6f, false, kDry, kGrenadeFire},
    {"Explosion", kDull, 3.0f, 0.95f, false, {0.45f, 2.5f}, kExplosion},
    {"M1911 Reload", kDull, 1.4f, 0.5f, false, kDry, kPistolReload},
    {"Shotgun Reload", kDull, 0.3f, 0.5f, false, kDry, kShotgunReload},
    {"MP5 Reload", kDull, 1.75f, 0.5f, false, kDry, kMp5Reload},
    {"AK47 Reload", kDull, 2.1f, 0.5f, false, kDry, kAk47Reload},
    {"M4 Reload", kDull, 1.85f, 0.5f, false, kDry, kM4Reload},
    {"Sniper Reload", kDull, 2.6f, 0.5f, false, kDry, kSniperReload},
    {"Sniper Bolt", kDull, 0.75f, 0.5f, false, kDry, kSniperBolt},
    {"M1911 Empty", kDull, 0.1f, 0.5f, false, kDry, kPistolEmpty},
    {"Shotgun Empty", kDull, 0.12f, 0.5f, false, kDry, kShotgunEmpty},
    {"MP5 Empty", kDull, 0.1f, 0.5f, false, kDry, kMp5Empty},
    {"AK47 Empty", kDull, 0.12f, 0.5f, false, kDry, kAk47Empty},
    {"M4 Empty", kDull, 0.1f, 0.5f, false, kDry, kM4Empty},
    {"Sniper Empty", kDull, 0.14f, 0.5f, false, kDry, kSniperEmpty},
    {"M1911 Switch", kDull, 0.3f, 0.45f, false, kDry, kPistolSwitch},
    {"Shotgun Switch", kDull, 0.5f, 0.45f, false, kDry, kShotgunSwitch},
    {"MP5 Switch", kDull, 0.4f, 0.45f, false, kDry, kMp5Switch},
    {"AK47 Switch", kDull, 0.4f, 0.45f, false, kDry, kAk47Switch},
    {"M4 Switch", kDull, 0.35f, 0.45f, false, kDry, kM4Switch},
    {"Sniper Switch", kDull, 0.45f, 0.45f, false, kDry, kSniperSwitch},
    {"Frag Grenade Switch", kDull, 0.3f, 0.4f, false, kDry, kGrenadeSwitch},
    {"Brass Shell", kBright, 0.45f, 0.3f, false, kDry, kBrassShell},
    {"Shotgun Shell", kDull, 0.4f, 0.3f, false, kDry, kShotgunShell},
    {"Sniper Shell", kBright, 0.6f, 0.3f, false, kDry, kSniperShell},
    {"Step Grass", kDull, 0.2f, 0.35f, false, kDry, kStepGrass},
    {"Step Sprint", kDull, 0.18f, 0.45f, false, kDry, kStepSprint},
    {"Step Water", kDull, 0.4f, 0.4f, false, kDry, kStepWater},
    {"Land", kDull, 0.3f, 0.55f, false, kDry, kLand},
    {"Impact Ground", kDull, 0.25f, 0.6f, false, kDry, kImpactGround},
    {"Impact Wood", kDull, 0.2f, 0.6f, false, kDry, kImpactWood},
    {"Impact Flesh", kDull, 0.18f, 0.6f, false, kDry, kImpactFlesh},
    {"Impact Barrel", kDull, 0.9f, 0.6f, false, kDry, kImpactBarrel},
    {"Deer Snort", kDull, 0.5f, 0.7f, false, kDry, kDeerSnort},
    {"Deer Hooves", kDull, 0.5f, 0.6f, true, kDry, kDeerHooves},
    {"Deer Grunt", kDull, 0.4f, 0.7f, false, kDry, kDeerGrunt},
    {"Deer Fall", kDull, 0.8f, 0.7f, false, kDry, kDeerFall},
    {"Deer Call", kDull, 0.9f, 0.6f, false, {0.2f, 1.0f}, kDeerCall},
    {"Wind", kLong, 8.0f, 0.36f, true, kDry, kWind},
    {"Birds", kLong, 8.0f, 0.36f, true, {0.3f, 1.2f}, kBirds},
    {"Insects", kLong, 4.0f, 0.24f, true, kDry, kInsects},
    {"Hit Marker", kBright, 0.06f, 0.5f, false, kDry, kHitMarker},
    {"Button Click", kDull, 0.05f, 0.4f, false, kDry, kButtonClick},
    {"Pain", kDull, 0.4f, 0.5f, false, kDry, kPain},
    {"Death", kDull, 1.2f, 0.55f, false, kDry, kDeath},
    {"Bullet Time Enter", kDull, 0.7f, 0.45f, false, kDry, kBulletTimeEnter},
    {"Bullet Time Exit", kDull, 0.6f, 0.45f, false, kDry, kBulletTimeExit},
    {"NPC Rifle", kBright, 0.7f, 0.85f, false, kForest, kNpcRifle},
    {"Ranger Follow", kDull, 0.55f, 0.45f, false, kDry, kRangerFollow},
    {"Ranger Stay", kDull, 0.4f, 0.45f, false, kDry, kRangerStay},
    {"Ranger Move", kDull, 0.7f, 0.45f, false, kDry, kRangerMove},
    {"Ranger Joke", kDull, 1.2f, 0.4f, false, kDry, kRangerJoke},
    {"Poacher Alert", kDull, 0.4f, 0.55f, false, kDry, kPoacherAlert},
    {"Poacher Taunt", kDull, 0.55f, 0.5f, false, kDry, kPoacherTaunt},
};

// --- music: the menu in A minor at 100 beats a minute, a plucked tune over pads; the hunt in
// D dorian at 84, a breathy tune over a darker pad. Eight bars each, looping.

constexpr ScoreNote kMenuMelody[] = {
    {0, 1, 76}, {1, 0.5f, 72}, {1.5f, 0.5f, 74}, {2, 1, 76}, {3, 1, 69},
    {4, 1, 72}, {5, 0.5f, 69}, {5.5f, 0.5f, 72}, {6, 1.5f, 77}, {7.5f, 0.5f, 76},
    {8, 1, 76}, {9, 1, 79}, {10, 0.5f, 76}, {10.5f, 0.5f, 74}, {11, 1, 72},
    {12, 1.5f, 74}, {13.5f, 0.5f, 71}, {14, 2, 67},
    {16, 0.5f, 69}, {16.5f, 0.5f, 72}, {17, 1, 76}, {18, 1, 81}, {19, 1, 79},
    {20, 1, 77}, {21, 0.5f, 76}, {21.5f, 0.5f, 74}, {22, 2, 72},
    {24, 1, 71}, {25, 1, 74}, {26, 1, 79}, {27, 1, 77},
    {28, 1.5f, 76}, {29.5f, 0.5f, 68}, {30, 1, 71}, {31, 1, 76, 0.8f},
};
// Each entry is a start beat, a length in beats and up to four notes as MIDI numbers; 0 fills the
// fourth place of a three-note chord. Eight chords of 4 beats make the 32 beats of the score. The
// last one, 52 56 59 64, is E major, whose G sharp pulls back to the A minor at beat 0 when the
// tune loops.
constexpr ScoreChord kMenuChords[] = {
    {0, 4, {57, 60, 64, 0}}, {4, 4, {53, 57, 60, 0}}, {8, 4, {48, 55, 60, 64}}, {12, 4, {55, 59, 62, 0}},
    {16, 4, {57, 60, 64, 0}}, {20, 4, {53, 57, 60, 0}}, {24, 4, {55, 59, 62, 0}}, {28, 4, {52, 56, 59, 64}},
};
// Notes are start beat, length in beats and MIDI number, in order and without overlap. The 73 at
// beat 28 is a C sharp, outside the mode on purpose of the harmony: it belongs to the A major
// chord below and leads back to the opening D (74). The last note ends at beat 31.5, leaving half
// a beat of rest before the loop.
constexpr ScoreNote kLevelMelody[] = {
    {0, 1.5f, 74}, {1.5f, 0.5f, 72}, {2, 2, 69},
    {4, 1, 67}, {5, 1, 69}, {6, 2, 72},
    {8, 1.5f, 74}, {9.5f, 0.5f, 77}, {10, 1, 76}, {11, 1, 74},
    {12, 3, 76}, {15, 1, 72},
    {16, 1, 77}, {17, 0.5f, 76}, {17.5f, 0.5f, 74}, {18, 2, 69},
    {20, 1, 72}, {21, 1, 71}, {22, 1, 69}, {23, 1, 67},
    {24, 1, 65}, {25, 1, 67}, {26, 1, 69}, {27, 1, 74},
    {28, 2, 73}, {30, 1.5f, 76, 0.8f},
};
// The starts and lengths must match the melody's 32 beats. The chords at 8 and 24 stand on B flat
// (46) while the tune's only B is natural (71, at beat 21), so the two never sound together. The
// last chord has 61, the C sharp the melody plays there.
constexpr ScoreChord kLevelChords[] = {
    {0, 4, {50, 57, 62, 65}}, {4, 4, {48, 55, 64, 0}}, {8, 4, {46, 53, 62, 0}}, {12, 4, {48, 55, 64, 0}},
    {16, 4, {50, 57, 62, 65}}, {20, 4, {45, 52, 60, 64}}, {24, 4, {46, 53, 62, 0}}, {28, 4, {45, 52, 61, 64}},
};

// The instruments are filled by position, with the wave first and the filter sixth. A number put
// one place off still compiles and only shows up as a different sound.
constexpr ScoreInstrument kPluck{S::Triangle, 0.5f, 0.004f, 0.35f, 0.4f, F::LowPass, 6, 0};
// A sine has no overtones for a filter to take away, so this is the one instrument without one.
constexpr ScoreInstrument kBreath{S::Sine, 0.45f, 0.06f, 0, 0.25f, F::None, 1, 4};
// A saw is rich in overtones, and three or four notes of it sound at once, so the low-pass is
// there to keep the chords soft behind the tune.
constexpr ScoreInstrument kWarmPad{S::Saw, 0.12f, 0.4f, 0, 0.8f, F::LowPass, 2.5f, 8};
// The same wave and filter as the warm pad with other numbers, so the two tunes share a family of
// sound yet differ in colour.
constexpr ScoreInstrument kDarkPad{S::Saw, 0.11f, 0.6f, 0, 1.0f, F::LowPass, 1.8f, 10};
// Used by both scores, so a change is heard in both. No notes are listed for it: a score gives
// only a melody and chords.
constexpr ScoreInstrument kBass{S::Triangle, 0.4f, 0.01f, 0.6f, 0.2f, F::LowPass, 3, 0};

// The music is a bed under the world, not over it: level with the woods, so the woods and the
// shots carry a level and the music only colours it.
constexpr float kMusicPeak = 0.14f;

// In each entry an instrument stands just before the notes it plays, and the bass comes last. 32
// beats last 32 * 60 / 100 = 19.2 s for the menu and 32 * 60 / 84, about 22.9 s, for the hunt. The
// beat count has to agree with the end of the chords.
constexpr MusicScore kScores[] = {
    {"Menu Music", kLong, 100, 32, kMusicPeak, {0.35f, 1.8f}, kPluck, kMenuMelody, kWarmPad, kMenuChords, kBass},
    {"Level Music", kLong, 84, 32, kMusicPeak * 0.9f, {0.4f, 2.2f}, kBreath, kLevelMelody, kDarkPad, kLevelChords, kBass},
};

// Serves both tables, since it needs nothing of T but a name. The span does not own its elements,
// so the pointer returned is good for as long as the array behind it.
template <class T>
const T* byName(std::span<const T> all, std::string_view name) {
    // Compares the whole name, capitals and spaces included: "menu music" does not find "Menu
    // Music". A plain walk from the front is enough for tables this small.
    auto it = std::find_if(all.begin(), all.end(), [&](const T& t) { return t.name == name; });
    // The end iterator must not be dereferenced, so no match is turned into null first; &* then
    // makes a plain pointer from the iterator.
    return it == all.end() ? nullptr : &*it;
}

}  // namespace

// Lists the sounds in table order, then the music. Every entry has exactly one of its two pointers
// set, and render() relies on that to tell them apart.
std::vector<SoundCatalogue::Clip> SoundCatalogue::clips() {
    std::vector<Clip> all;
    // The loop has to go by reference: &r is stored in the clip, and with a copy it would point at
    // a variable that is gone after each turn.
    for (const SoundRecipe& r : kRecipes)
        all.push_back({r.name, r.sampleRate, engine::SoundRenderer::fingerprint(r), &r, nullptr});
    // Here the recipe's place is null and the score is set, the reverse of the loop above.
    for (const MusicScore& s : kScores)
        all.push_back({s.name, s.sampleRate, engine::ScoreRenderer::fingerprint(s), nullptr, &s});
    return all;
}

// Does the synthesis anew on each call and keeps no result, so a caller that needs the samples
// again should hold on to them.
std::vector<float> SoundCatalogue::render(const Clip& clip) {
    // A null recipe is taken to mean a score, and that pointer is followed without a check. Clips
    // from clips() meet this; one put together by hand must set one of the two.
    return clip.recipe ? engine::SoundRenderer::render(*clip.recipe) : engine::ScoreRenderer::render(*clip.score);
}

// A view of the constant table, with nothing copied; it stays valid for the whole run.
std::span<const SoundRecipe> SoundCatalogue::recipes() {
    return kRecipes;
}

// Like recipes(), a view of a table that lives as long as the program.
std::span<const MusicScore> SoundCatalogue::scores() {
    return kScores;
}

// Looks among the sounds only: a music name such as "Level Music" gives null here and has to go
// through score().
const SoundRecipe* SoundCatalogue::recipe(std::string_view name) {
    return byName(recipes(), name);
}

// The counterpart for music; null for an unknown name and for the name of any sound in kRecipes.
const MusicScore* SoundCatalogue::score(std::string_view name) {
    return byName(scores(), name);
}

// Turns a clip's name into a file name in lower case without spaces: "M1911 Fire" becomes
// "m1911_fire.wav". Two names that differ only in capitals, or in a space against an underscore,
// would give the same file.
std::string SoundCatalogue::fileName(std::string_view clipName) {
    std::string file;
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast to unsigned char first. Its int result is cast back so that a
    // character is appended.
    for (char c : clipName) file += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return file + ".wav";
}
