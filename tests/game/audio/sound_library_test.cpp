/*
 * Loads the sound library from several folders and measures what comes out: the baked WAV clips,
 * the packed Ogg Vorbis ones, and a copy whose manifest has been altered. Most checks compare a
 * clip with its counterpart by measurement, since lossy packing changes the samples themselves. A
 * LogCapture is set up ahead of each load under test, because warnings given while loading are
 * part of the result.
 */
#include "game/audio/sound_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_measure.h"
#include "engine/core/log.h"
#include "game/audio/sound_catalogue.h"

namespace {

TEST(SoundLibraryTest, EveryClipComesFromTheBuildsFilesAudibleAndShortOfFullScale) {
    engine::LogCapture log;
    const auto library = SoundLibrary::load(SoundLibrary::builtFolder());
    EXPECT_EQ(library->renderedAtLoad(), 0u) << "the build baked every clip";
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    // 4 * 1024 * 1024 is 4194304 bytes, counted over the files as stored and not over decoded
    // samples.
    EXPECT_LE(library->bytesOnDisk(), 4u * 1024 * 1024) << "the sounds fit a phone package's 4 MB";
    for (const SoundCatalogue::Clip& c : SoundCatalogue::clips()) {
        const auto clip = library->clip(c.name);
        ASSERT_TRUE(clip) << c.name;
        const float peak = engine::AudioMeasure::peak(clip->samples());
        EXPECT_GT(peak, 0.1f) << c.name;
        EXPECT_LT(peak, 0.99f) << c.name << " leaves headroom";
    }
    EXPECT_EQ(SoundCatalogue::fileName("Frag Grenade Fire"), "frag_grenade_fire.wav");
}

// The web build plays the Ogg Vorbis files antler-sound-pack made of the WAV files: each must
// sound as its WAV does, measured: as long to the frame, as loud, its energy in the same place.
TEST(SoundLibraryTest, TheWebBuildsPackedClipsMeasureAsTheBakedOnes) {
    engine::LogCapture log;
    const auto packed = SoundLibrary::load(ANTLER_WEB_SOUND_DIR);
    const auto baked = SoundLibrary::load(SoundLibrary::builtFolder());
    EXPECT_EQ(packed->renderedAtLoad(), 0u) << "every clip read from its .ogg file";
    // Must be asked before the loop below requests any clip, as those requests decode them.
    EXPECT_EQ(packed->undecoded().size(), packed->size()) << "none decoded at load";
    EXPECT_TRUE(baked->undecoded().empty()) << "the desktop's WAV files are read whole";
    EXPECT_LT(packed->bytesOnDisk() * 5, baked->bytesOnDisk()) << "a fifth of the WAV files or less";
    for (const SoundCatalogue::Clip& c : SoundCatalogue::clips()) {
        const auto ogg = packed->clip(c.name), wav = baked->clip(c.name);
        ASSERT_TRUE(ogg && wav) << c.name;
        EXPECT_EQ(ogg->sampleRate(), wav->sampleRate()) << c.name;
        EXPECT_EQ(ogg->frameCount(), wav->frameCount()) << c.name;
        const std::vector<float> a = ogg->samples(), b = wav->samples();
        // The level of x against y in decibels: equal levels give 0 and double gives about 6. The
        // limit of 1 dB lets the ratio run from about 0.89 to 1.12.
        const auto decibels = [](float x, float y) { return 20 * std::log10(x / y); };
        EXPECT_NEAR(decibels(engine::AudioMeasure::rms(a), engine::AudioMeasure::rms(b)), 0, 1.0) << c.name << " as loud";
        EXPECT_NEAR(decibels(engine::AudioMeasure::peak(a), engine::AudioMeasure::peak(b)), 0, 1.0) << c.name << " peaks";
        const float centroidA = engine::AudioMeasure::spectralCentroid(a, ogg->sampleRate()),
                    centroidB = engine::AudioMeasure::spectralCentroid(b, wav->sampleRate());
        // A share of the baked value plus a fixed part, so that low centroids are not held to a
        // tiny margin: at 1000 the two may differ by 130.
        EXPECT_NEAR(centroidA, centroidB, 0.08f * centroidB + 50) << c.name << " as bright";
        // The same kind of margin: a ring of 0.5 s may differ by 0.08 s.
        const float ring = engine::AudioMeasure::ringSeconds(b, wav->sampleRate());
        EXPECT_NEAR(engine::AudioMeasure::ringSeconds(a, ogg->sampleRate()), ring, 0.1f * ring + 0.03f)
            << c.name << " rings as long";
    }
    // The loop has asked for every clip, so nothing is left to decode and the warnings counted
    // next cover all the decoding.
    EXPECT_TRUE(packed->undecoded().empty());
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << "each decoded whole, as long as its first and last page said";
}

TEST(SoundLibraryTest, AClipFromAnOlderRecipeIsRenderedAgainAndNamed) {
    const auto folder = std::filesystem::temp_directory_path() / "antler-sound-library-test";
    // Clears what an earlier run left behind; the copy that follows would fail on files that
    // already exist.
    std::filesystem::remove_all(folder);
    std::filesystem::copy(SoundLibrary::builtFolder(), folder);
    std::ifstream in(folder / SoundLibrary::kManifest);
    std::ostringstream edited;
    // Each manifest entry is a hex value and a file name. Only the value beside deer_snort.wav is
    // replaced, so exactly one clip should count as out of date while its WAV file stays in place.
    std::string hex, file;
    while (in >> hex >> file) edited << (file == "deer_snort.wav" ? "0000000000000001" : hex) << ' ' << file << '\n';
    // The edited text is complete in memory by now, so the manifest can be closed and then
    // truncated under the same path.
    in.close();
    // The unnamed stream closes at the end of this statement, so the load below reads the whole
    // manifest.
    std::ofstream(folder / SoundLibrary::kManifest, std::ios::trunc) << edited.str();

    engine::LogCapture log;
    const auto library = SoundLibrary::load(folder);
    EXPECT_EQ(library->renderedAtLoad(), 1u);
    ASSERT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Warning, "deer_snort.wav: made from an older recipe"));
    const auto fromFile = SoundLibrary::load(SoundLibrary::builtFolder())->clip("Deer Snort");
    const auto rendered = library->clip("Deer Snort");
    // Stops the test on a difference in length, before sample 200 is read from both.
    ASSERT_EQ(rendered->samples().size(), fromFile->samples().size());
    // 1/16000 is about two steps of a 16-bit sample, which leaves room for rounding in the file.
    EXPECT_NEAR(rendered->samples()[200], fromFile->samples()[200], 1.0f / 16000) << "the same sound";
}

TEST(SoundLibraryTest, AnUnknownNameIsNoneAndAnError) {
    engine::LogCapture log;
    // The capture counts every error since it began, so fetching the shared library must log none
    // of its own.
    EXPECT_EQ(SoundLibrary::shared()->clip("Kazoo"), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

}  // namespace
