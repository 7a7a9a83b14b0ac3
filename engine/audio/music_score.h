#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace engine {

/// A note of a score: when (in beats from the loop's start), how long (beats), which pitch
/// (a MIDI note number: 69 is A 440 Hz) and how strong (0..1).
struct ScoreNote {
    float beat = 0;
    float beats = 1;
    int pitch = 69;
    float velocity = 1;
};

/// A chord of up to four MIDI notes (0 = unused), its root first, held from `beat` for `beats`.
struct ScoreChord {
    float beat = 0;
    float beats = 4;
    std::array<int, 4> pitches{};
};

/// How a part sounds: each note becomes a layer of this source and envelope, doubled and
/// detuned by `detuneCents` when above 0; `release` rings on past the note's end.
struct ScoreInstrument {
    LayerSource source = LayerSource::Triangle;
    float gain = 0.3f;
    float attack = 0.01f;
    float decay = 0.5f;
    float release = 0.3f;
    LayerFilter filter = LayerFilter::None;
    float cutoffRatio = 4;
    float detuneCents = 0;
};

/// A loop of music as data: a melody over chords, with a bass an octave below each chord's
/// root, played on the chord's first beat and half way through it. The
/// loop lasts `beats` at `bpm`; what rings past its end wraps round to its start.
struct MusicScore {
    std::string_view name;
    int sampleRate = 22050;
    float bpm = 90;
    float beats = 32;
    float peak = 0.5f;
    SoundReverb reverb;
    ScoreInstrument melodyInstrument;
    std::span<const ScoreNote> melody;
    ScoreInstrument chordInstrument;
    std::span<const ScoreChord> chords;
    ScoreInstrument bassInstrument;
};

/// Renders scores through the SoundRenderer. Deterministic, like it.
struct ScoreRenderer {
    /// The loop's layers: one (or two, detuned) per melody note, chord note and bass note.
    static std::vector<SoundLayer> layers(const MusicScore& score);
    /// The loop's mono samples, beats x 60 / bpm seconds of them.
    static std::vector<float> render(const MusicScore& score);
    /// The score's seconds.
    static float seconds(const MusicScore& score) { return score.beats * 60.0f / score.bpm; }
    /// A hash of everything that shapes the loop (see SoundRenderer::fingerprint).
    static uint64_t fingerprint(const MusicScore& score);
};

}  // namespace engine
