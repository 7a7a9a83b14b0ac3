/*
 * Renders small recipes and one score to samples at a low rate, then judges them by measurement
 * rather than against stored audio. Peak and RMS check level, the amplitude at a frequency checks
 * pitch, and the spectral centroid checks where the energy of a sweep or of noise lies. Window
 * sizes are worked out from the sample rate, so changing it moves the fixed sample offsets too.
 * The fingerprint tests check that equal recipes agree and that a changed field shows.
 */
#include "engine/audio/sound_recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_measure.h"
#include "engine/audio/music_score.h"

using namespace engine;

namespace {

constexpr int kRate = 16000;

// The layers are passed as a span, so each test keeps them in a named array that outlives the
// recipe. The 0.8 is the peak that the tests expect after normalising.
SoundRecipe recipeOf(std::span<const SoundLayer> layers, float seconds = 0.5f, bool loop = false) {
    return {"test", kRate, seconds, 0.8f, loop, {}, layers};
}

}  // namespace

TEST(SoundRendererTest, AToneLayerHasItsPitchLengthAndPeak) {
    const SoundLayer tone[] = {{.length = 0.5f, .decay = 0, .pitchFrom = 440, .pitchTo = 440}};
    const std::vector<float> s = SoundRenderer::render(recipeOf(tone));
    ASSERT_EQ(s.size(), static_cast<size_t>(kRate / 2));
    EXPECT_NEAR(AudioMeasure::peak(s), 0.8f, 1e-4f) << "normalised to the recipe's peak";
    EXPECT_GT(AudioMeasure::amplitudeAt(s, kRate, 440), 0.7f);
    // 880 Hz is the octave above, where a distorted tone would show its second harmonic.
    EXPECT_LT(AudioMeasure::amplitudeAt(s, kRate, 880), 0.02f);
}

TEST(SoundRendererTest, ASweepGlidesFromOnePitchToTheOther) {
    const SoundLayer sweep[] = {{.length = 1, .decay = 0, .pitchFrom = 300, .pitchTo = 2400, .sweep = 1}};
    const std::vector<float> s = SoundRenderer::render(recipeOf(sweep, 1));
    const std::span<const float> all(s);
    // 2048 samples are 0.128 s of the one-second glide, so each window sees only the pitches near
    // its own end: a little above 300 Hz at the start, a little below 2400 Hz at the finish.
    EXPECT_LT(AudioMeasure::spectralCentroid(all.first(2048), kRate), 450);
    EXPECT_GT(AudioMeasure::spectralCentroid(all.last(2048), kRate), 1800);
}

// A band of noise sits where its filter puts it: the centroid follows the band.
struct BandCase {
    LayerFilter filter;
    float hz;
    float lowest, highest;  // where the centroid must fall
};

class SoundRendererBandTest : public testing::TestWithParam<BandCase> {};

TEST_P(SoundRendererBandTest, NoiseThroughTheFilterHasItsEnergyInTheBand) {
    const BandCase c = GetParam();
    // Equal pitches at both ends keep the filter's frequency still for the whole layer, so one
    // centroid describes all of it.
    const SoundLayer noise[] = {{.source = LayerSource::Noise, .length = 0.5f, .decay = 0, .pitchFrom = c.hz,
                                 .pitchTo = c.hz, .filter = c.filter, .resonance = 2}};
    const float centroid = AudioMeasure::spectralCentroid(SoundRenderer::render(recipeOf(noise)), kRate);
    EXPECT_GT(centroid, c.lowest);
    EXPECT_LT(centroid, c.highest);
}

// The spectrum ends at 8000 Hz, half the sample rate. Unfiltered noise is spread evenly up to
// there, so its centroid lies near 4000 Hz, and the high-pass case must fall between its cutoff
// and that limit.
INSTANTIATE_TEST_SUITE_P(Filters, SoundRendererBandTest,
                         testing::Values(BandCase{LayerFilter::LowPass, 300, 50, 900},
                                         BandCase{LayerFilter::BandPass, 2000, 1500, 2800},
                                         BandCase{LayerFilter::HighPass, 5000, 4800, 8000},
                                         BandCase{LayerFilter::None, 0, 3300, 4700}));

TEST(SoundRendererTest, RepeatsPlayTheLayerAgainWeakerEachTime) {
    // Two repeats make three knocks, starting at samples 0, 3200 and 6400 (0.2 s apart), each 800
    // samples long. The recipe's 0.6 s gives 9600 samples, enough for the last one.
    const SoundLayer knock[] = {{.length = 0.05f, .decay = 0.01f, .pitchFrom = 800, .pitchTo = 800, .repeats = 2,
                                 .every = 0.2f, .repeatGain = 0.5f}};
    const std::vector<float> s = SoundRenderer::render(recipeOf(knock, 0.6f));
    const std::span<const float> all(s);
    // Normalising scales all the knocks together, so the later ones are compared with the first:
    // half of it, then 0.5 * 0.5 = a quarter.
    const float first = AudioMeasure::peak(all.subspan(0, 800));
    EXPECT_NEAR(AudioMeasure::peak(all.subspan(3200, 800)), first * 0.5f, 0.02f);
    EXPECT_NEAR(AudioMeasure::peak(all.subspan(6400, 800)), first * 0.25f, 0.02f);
    EXPECT_LT(AudioMeasure::peak(all.subspan(1600, 1000)), 0.01f) << "silence between the knocks";
}

TEST(SoundRendererTest, ALoopFoldsItsTailToTheStartSoItsSeamIsSmooth) {
    // A tone ringing 0.2 s past the end: the loop's start carries that ring, so the jump from
    // the last sample to the first is no bigger than one sample step of the wave.
    const SoundLayer ring[] = {{.start = 0.3f, .length = 0.4f, .decay = 0, .release = 0.1f, .pitchFrom = 200,
                                .pitchTo = 200}};
    const std::vector<float> s = SoundRenderer::render(recipeOf(ring, 0.5f, true));
    // The steepest step of a sine is amplitude * 2 * pi * frequency / rate, here about 0.063.
    const float maxStep = 0.8f * 2 * 3.1416f * 200 / kRate;
    EXPECT_LT(std::abs(s.front() - s.back()), maxStep * 1.5f);
    // The layer itself starts at 0.3 s, so sound in the first 0.1 s can only be the folded tail.
    EXPECT_GT(AudioMeasure::peak(std::span<const float>(s).first(1600)), 0.3f) << "the ring wrapped round";
}

TEST(SoundRendererTest, TheSameRecipeRendersTheSameAndTheFingerprintFollowsEveryField) {
    SoundLayer layer{.source = LayerSource::Noise, .length = 0.2f, .pitchFrom = 900, .pitchTo = 900,
                     .filter = LayerFilter::BandPass, .seed = 7};
    const SoundLayer one[] = {layer};
    EXPECT_EQ(SoundRenderer::render(recipeOf(one)), SoundRenderer::render(recipeOf(one)));
    const uint64_t before = SoundRenderer::fingerprint(recipeOf(one));
    layer.seed = 8;
    // The first array holds its own copy of the layer, so changing the seed leaves it alone and a
    // second array is needed.
    const SoundLayer reseeded[] = {layer};
    EXPECT_NE(SoundRenderer::fingerprint(recipeOf(reseeded)), before);
    SoundRecipe louder = recipeOf(one);
    louder.peak = 0.9f;
    EXPECT_NE(SoundRenderer::fingerprint(louder), before);
    EXPECT_EQ(SoundRenderer::fingerprint(recipeOf(one)), before);
}

TEST(ScoreRendererTest, AScoreSoundsItsNotesChordsAndBassForItsBeats) {
    // Notes are MIDI numbers placed in beats: 69 is A4, and the chord's 60 is middle C at 261.6
    // Hz.
    const ScoreNote melody[] = {{0, 2, 69}};                // A4 440 Hz for two beats
    const ScoreChord chords[] = {{0, 4, {60, 64, 67, 0}}};  // C major, bass C3 130.8 Hz
    MusicScore score;
    score.sampleRate = kRate;
    score.bpm = 120;
    score.beats = 4;
    score.melody = melody;
    score.chords = chords;
    const std::vector<float> s = ScoreRenderer::render(score);
    EXPECT_EQ(s.size(), static_cast<size_t>(2 * kRate)) << "four beats at 120 a minute";
    // A beat at 120 a minute is half a second, or 8000 samples. The melody stops after the second
    // beat, so the last window begins a full beat later, while the chord still sounds.
    const std::span<const float> firstBeat = std::span<const float>(s).first(kRate / 2);
    const std::span<const float> lastBeat = std::span<const float>(s).last(kRate / 2);
    EXPECT_GT(AudioMeasure::amplitudeAt(firstBeat, kRate, 440), 0.02f);
    EXPECT_GT(AudioMeasure::amplitudeAt(firstBeat, kRate, 261.6f), 0.01f) << "the chord's root";
    EXPECT_GT(AudioMeasure::amplitudeAt(firstBeat, kRate, 130.8f), 0.02f) << "the bass";
    EXPECT_LT(AudioMeasure::amplitudeAt(lastBeat, kRate, 440), AudioMeasure::amplitudeAt(firstBeat, kRate, 440) / 4)
        << "the melody's note has ended";
}

// Drive squeezes a transient towards its body: the same peak, more loudness, and the louder the
// harder it is driven. A decaying noise burst is the shape of a shot.
TEST(SoundRendererTest, DriveKeepsThePeakAndRaisesTheLoudnessUnderIt) {
    const SoundLayer burst[] = {{.source = LayerSource::Noise, .length = 0.3f, .decay = 0.03f, .seed = 3}};
    float lastRms = 0;
    // The drives must rise, since each pass has to beat the loudness of the one before by a tenth.
    // The first is compared with zero, so it only has to make a sound.
    for (float drive : {0.0f, 1.0f, 3.0f}) {
        SoundRecipe r = recipeOf(burst);
        r.drive = drive;
        const std::vector<float> s = SoundRenderer::render(r);
        // The first 800 samples hold the burst's loud part; over the whole 0.5 s the silence after
        // it would water down the RMS.
        const std::span<const float> first50ms(s.data(), kRate / 20);
        SCOPED_TRACE(drive);
        EXPECT_NEAR(AudioMeasure::peak(s), 0.8f, 1e-4f);
        EXPECT_GT(AudioMeasure::rms(first50ms), lastRms * 1.1f);
        lastRms = AudioMeasure::rms(first50ms);
        // A drive of zero must fingerprint like a recipe that never sets it, while any other drive
        // must change the fingerprint.
        if (drive == 0) EXPECT_EQ(SoundRenderer::fingerprint(r), SoundRenderer::fingerprint(recipeOf(burst)));
        else EXPECT_NE(SoundRenderer::fingerprint(r), SoundRenderer::fingerprint(recipeOf(burst)));
    }
}
