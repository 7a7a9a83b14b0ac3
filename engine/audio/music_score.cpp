/*
 * Turns a score's notes into sound layers and leaves the synthesis and hashing to SoundRenderer.
 * render() and fingerprint() both start from layers(), so the hash follows the same layers that
 * are heard. Beats become seconds there, and the parts are laid down in a fixed order: melody,
 * then each chord with its bass.
 */
#include "engine/audio/music_score.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float hertz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

void addNote(const ScoreInstrument& instrument, float secondsPerBeat, const ScoreNote& note, uint32_t seed,
             std::vector<SoundLayer>& out) {
    SoundLayer l;
    l.source = instrument.source;
    l.start = note.beat * secondsPerBeat;
    // The release is added to the written length, so the fade begins where the note ends: one beat
    // at 120 bpm with a release of 0.3 lasts 0.8 s.
    l.length = note.beats * secondsPerBeat + instrument.release;
    l.attack = instrument.attack;
    l.release = instrument.release;
    l.decay = instrument.decay;
    l.filter = instrument.filter;
    l.cutoffRatio = instrument.cutoffRatio;
    l.sweep = 0;
    l.seed = seed;
    const float hz = hertz(note.pitch);
    if (instrument.detuneCents <= 0) {
        l.gain = instrument.gain * note.velocity;
        l.pitchFrom = l.pitchTo = hz;
        out.push_back(l);
        return;
    }
    // Two copies at half gain keep the pair near the level of a single layer. With detuneCents 10
    // their pitches are about 0.9942 and 1.0058 times the note's.
    l.gain = 0.5f * instrument.gain * note.velocity;
    for (float side : {-1.0f, 1.0f}) {
        l.pitchFrom = l.pitchTo = hz * std::pow(2.0f, side * instrument.detuneCents / 1200.0f);
        out.push_back(l);
    }
}

void mix(uint64_t& h, uint64_t v) {
    h = (h ^ v) * 1099511628211ull;
}

}  // namespace

std::vector<SoundLayer> ScoreRenderer::layers(const MusicScore& score) {
    const float spb = 60.0f / std::max(1.0f, score.bpm);
    std::vector<SoundLayer> out;
    // The seed runs on through all parts, so inserting a note changes the seeds of those after it,
    // and with them the fingerprint.
    uint32_t seed = 1;
    for (const ScoreNote& n : score.melody) addNote(score.melodyInstrument, spb, n, seed++, out);
    for (const ScoreChord& c : score.chords) {
        for (int p : c.pitches) {
            if (p > 0) addNote(score.chordInstrument, spb, {c.beat, c.beats, p, 1}, seed++, out);
        }
        const int root = c.pitches[0];
        // A chord without a root still sounds its other notes but gets no bass.
        if (root <= 0) continue;
        const float half = c.beats / 2;
        addNote(score.bassInstrument, spb, {c.beat, half, root - 12, 1}, seed++, out);
        addNote(score.bassInstrument, spb, {c.beat + half, half, root - 12, 0.8f}, seed++, out);
    }
    return out;
}

std::vector<float> ScoreRenderer::render(const MusicScore& score) {
    const std::vector<SoundLayer> all = layers(score);
    return SoundRenderer::render(all, score.sampleRate, seconds(score), score.peak, true, score.reverb);
}

uint64_t ScoreRenderer::fingerprint(const MusicScore& score) {
    const std::vector<SoundLayer> all = layers(score);
    const SoundRecipe asRecipe{score.name, score.sampleRate, seconds(score), score.peak, true, score.reverb, all};
    uint64_t h = SoundRenderer::fingerprint(asRecipe);
    // Sets a score's hash apart from that of a plain recipe with the same contents.
    mix(h, 0x5c0e);
    return h;
}

}  // namespace engine
