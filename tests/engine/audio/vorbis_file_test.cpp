/*
 * Checks that sound survives encoding to Vorbis and reading back, and that bad input is refused
 * with a message naming the file. A chord of known tones goes through a scratch file and is
 * compared by frame count, loudness and amplitude at single frequencies, since a lossy codec does
 * not return the same samples. The refusal tests cut or alter a good file's bytes and write them
 * out again. Scratch names are fixed and shared between tests, so a test writes a file before
 * reading it.
 */
#include "engine/audio/vorbis_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_measure.h"
#include "engine/audio/vorbis_encoder.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "antler-vorbis-test";
    std::filesystem::create_directories(dir);
    return dir / name;
}

constexpr float kTwoPi = 6.2831853f;

// Two seconds of a chord (left: 440 Hz and 1,500 Hz; right, in stereo: 700 Hz), the kind of
// tone the game's recipes are built of.
std::vector<float> chord(int rate, int channels) {
    std::vector<float> s;
    for (int i = 0; i < 2 * rate; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // Samples are interleaved, left before right. The two left tones add up to at most 0.6 and
        // the right one reaches 0.5, so nothing goes beyond full scale.
        s.push_back(0.4f * std::sin(kTwoPi * 440 * t) + 0.2f * std::sin(kTwoPi * 1500 * t));
        if (channels == 2) s.push_back(0.5f * std::sin(kTwoPi * 700 * t));
    }
    return s;
}

// Starts at the channel's own index and steps by the channel count: channel 1 of 2 takes samples
// 1, 3, 5.
std::vector<float> channel(const std::vector<float>& interleaved, int channels, int which) {
    std::vector<float> out;
    for (size_t i = static_cast<size_t>(which); i < interleaved.size(); i += static_cast<size_t>(channels))
        out.push_back(interleaved[i]);
    return out;
}

TEST(VorbisFileTest, AnEncodedClipDecodesToTheSameSoundAtAnEighthOfItsSize) {
    struct Case {
        int rate, channels;
        std::vector<float> tones;  // per channel, the first one's
    };
    const std::vector<Case> cases = {{22050, 1, {440, 1500}}, {32000, 2, {440, 1500}}, {16000, 1, {440, 1500}}};
    for (const Case& c : cases) {
        const auto file = scratch("chord.ogg");
        const std::vector<float> written = chord(c.rate, c.channels);
        std::string error;
        ASSERT_TRUE(VorbisEncoder::write(file, c.rate, c.channels, written, 0.3f, error)) << error;
        // Samples times 2 bytes, divided by 8: two seconds of mono at 22,050 Hz are 88,200 bytes
        // of PCM, so the file must stay under 11,025.
        EXPECT_LT(std::filesystem::file_size(file), written.size() * 2 / 8) << "an eighth of 16-bit PCM or less";
        const auto clip = VorbisFile::read(file, "chord", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "chord");
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frameCount(), written.size() / static_cast<size_t>(c.channels)) << "not a frame lost or added";
        const std::vector<float> read = clip->samples();
        const std::vector<float> left = channel(read, c.channels, 0), leftWritten = channel(written, c.channels, 0);
        // The left chord's level is about 0.32, the root of (0.4 * 0.4 + 0.2 * 0.2) / 2, so the
        // tolerance is a small part of it.
        EXPECT_NEAR(AudioMeasure::rms(left), AudioMeasure::rms(leftWritten), 0.02f) << c.rate;
        for (float hz : c.tones)
            EXPECT_NEAR(AudioMeasure::amplitudeAt(left, c.rate, hz), AudioMeasure::amplitudeAt(leftWritten, c.rate, hz), 0.03f)
                << hz << " Hz at " << c.rate;
        // A mono clip has no 700 Hz tone at all, so the check holds for those cases too.
        EXPECT_LT(AudioMeasure::amplitudeAt(left, c.rate, 700), 0.02f) << "the right channel stays on the right";
        if (c.channels == 2) {
            const std::vector<float> right = channel(read, 2, 1);
            EXPECT_NEAR(AudioMeasure::amplitudeAt(right, c.rate, 700), 0.5f, 0.03f);
            EXPECT_LT(AudioMeasure::amplitudeAt(right, c.rate, 440), 0.02f);
        }
    }
}

TEST(VorbisFileTest, AClipReadDeferredHasTheLayoutAndInTheEndTheSamplesOfOneReadWhole) {
    const std::vector<std::pair<int, int>> layouts = {{22050, 1}, {32000, 2}, {44100, 1}};
    for (const auto& [rate, channels] : layouts) {
        const auto file = scratch("deferred.ogg");
        std::string error;
        ASSERT_TRUE(VorbisEncoder::write(file, rate, channels, chord(rate, channels), 0.3f, error)) << error;
        const auto whole = VorbisFile::read(file, "chord", error);
        const auto deferred = VorbisFile::readDeferred(file, "chord", error);
        ASSERT_TRUE(whole && deferred) << error;
        std::filesystem::remove(file);  // its bytes were read at once: nothing reads the file again
        EXPECT_FALSE(deferred->decoded());
        EXPECT_EQ(deferred->name(), "chord");
        EXPECT_EQ(deferred->sampleRate(), rate);
        EXPECT_EQ(deferred->channels(), channels);
        EXPECT_EQ(deferred->frameCount(), whole->frameCount()) << rate << " Hz: its last page's count is the decoded one";
        // Exact equality can be asked here, unlike against the written chord, because both clips
        // come from the same encoded bytes.
        EXPECT_EQ(deferred->samples(), whole->samples()) << rate << " Hz";
    }
}

TEST(VorbisFileTest, ADeferredFileIsRefusedWhereItsPagesAreNoVorbisStreamAndSilentWhereDamagedInside) {
    std::string error;
    const auto good = scratch("good.ogg");
    ASSERT_TRUE(VorbisEncoder::write(good, 22050, 1, chord(22050, 1), 0.3f, error)) << error;
    // The undamaged file's count, which the damaged copy must still report.
    const size_t frames = VorbisFile::read(good, "good", error)->frameCount();
    std::ifstream in(good, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::string inside = bytes;
    // Exclusive-or with a value other than zero changes each of the 64 bytes and keeps the length.
    // A third of the way in leaves the file's start and end as they were, so the clip can still be
    // opened and its frames counted.
    for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i) inside[i] = static_cast<char>(inside[i] ^ 0x5a);
    struct Case {
        const char* what;
        std::string bytes;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"a WAV file", "RIFF\x24\0\0\0WAVEfmt ", true},
        {"only its first page", bytes.substr(0, 58), true},
        {"damaged inside", inside, false},
    };
    for (const Case& c : cases) {
        const auto file = scratch("bad.ogg");
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before it is read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // A fresh capture for each case, so a warning found below belongs to this clip.
        LogCapture log;
        const auto clip = VorbisFile::readDeferred(file, "bad", error);
        EXPECT_EQ(!clip, c.refused) << c.what;
        if (!clip) {
            EXPECT_NE(error.find(file.string() + ": not an Ogg Vorbis file"), std::string::npos) << c.what << ": " << error;
            continue;
        }
        EXPECT_EQ(clip->frameCount(), frames) << c.what;
        // Has to come before the log check: the clip was accepted, and the damage is met when its
        // samples are asked for.
        const std::vector<float> s = clip->samples();
        EXPECT_EQ(s.size(), frames) << c.what << ": the length holds";
        EXPECT_TRUE(log.containsFragment(LogLevel::Warning, file.string())) << c.what << ": the file named";
    }
}

TEST(VorbisFileTest, TheSameSamplesEncodeToTheSameBytes) {
    std::string error;
    const std::vector<float> s = chord(22050, 1);
    ASSERT_TRUE(VorbisEncoder::write(scratch("a.ogg"), 22050, 1, s, 0.3f, error)) << error;
    ASSERT_TRUE(VorbisEncoder::write(scratch("b.ogg"), 22050, 1, s, 0.3f, error)) << error;
    std::ifstream a(scratch("a.ogg"), std::ios::binary), b(scratch("b.ogg"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST(VorbisFileTest, AFileThatIsNoWholeVorbisStreamIsRefusedNamingIt) {
    std::string error;
    const auto good = scratch("good.ogg");
    ASSERT_TRUE(VorbisEncoder::write(good, 22050, 1, chord(22050, 1), 0.3f, error)) << error;
    std::ifstream in(good, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    std::string flipped = bytes;
    // Flips a single bit. Ogg pages carry a checksum, so even that is noticed.
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x20);
    const std::vector<Case> cases = {
        {"empty", "", "not an Ogg Vorbis file"},
        {"a WAV file", "RIFF\x24\0\0\0WAVEfmt ", "not an Ogg Vorbis file"},
        {"cut in half", bytes.substr(0, bytes.size() / 2), "cut short"},
        {"a flipped byte in a page", flipped, "damaged"},
    };
    for (const Case& c : cases) {
        const auto file = scratch("bad.ogg");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // A whole read refuses damage inside the stream as well, where readDeferred hands out a
        // clip.
        EXPECT_FALSE(VorbisFile::read(file, "bad", error)) << c.what;
        EXPECT_NE(error.find(file.string() + ": "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    // Clears away what an earlier run may have left; removing a file that does not exist is no
    // error.
    std::filesystem::remove(scratch("missing.ogg"));
    EXPECT_FALSE(VorbisFile::read(scratch("missing.ogg"), "missing", error));
    EXPECT_NE(error.find("missing.ogg: cannot be opened"), std::string::npos) << error;
    // 300 samples divide evenly into 100 frames of three, so only the channel count is at odds.
    EXPECT_FALSE(VorbisEncoder::write(scratch("three.ogg"), 22050, 3, std::vector<float>(300), 0.3f, error));
    EXPECT_NE(error.find("3 channels"), std::string::npos) << error;
}

}  // namespace
