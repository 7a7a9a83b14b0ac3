/*
 * Writes sound files to a temporary directory and reads them back, and builds clips straight from
 * 16-bit samples. The good path checks values, clamping, file size and per-channel access. The bad
 * path writes hand-made bytes and expects a null clip plus an error text that names the file and
 * the fault. The header helper makes inputs that are well formed up to the one field a case
 * spoils.
 */
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// The directory is made on each call, which does no harm when it exists. Files stay behind and are
// overwritten by the next run, so no test may create absent.wav here.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "antler-wav-test";
    std::filesystem::create_directories(dir);
    return dir / name;
}

}  // namespace

TEST(WavFileTest, StereoSamplesComeBackAsWrittenToSixteenBits) {
    const std::vector<float> written{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 2.0f, -3.0f};
    std::string error;
    ASSERT_TRUE(WavFile::write(scratch("round.wav"), 22050, 2, written, error)) << error;
    const auto clip = WavFile::read(scratch("round.wav"), "round", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->samples().size(), written.size());
    // The last two values lie outside -1 to 1 and are checked separately. The tolerance is one
    // 16-bit step.
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(clip->samples()[i], written[i], 1.0f / 32767) << i;
    EXPECT_FLOAT_EQ(clip->samples()[6], 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(clip->samples()[7], -1.0f) << "clamped";
    EXPECT_EQ(std::filesystem::file_size(scratch("round.wav")), 44u + 16u);
    // Kept as 16-bit samples, the clip plays the values it reads out.
    EXPECT_EQ(clip->frameCount(), 4u);
    // Samples are interleaved, so index 5 is frame 2, channel 1.
    for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(clip->sample(i / 2, static_cast<int>(i % 2)), clip->samples()[i]) << i;
}

TEST(WavFileTest, SixteenBitClipsPlayWhatTheyHoldAndRefuseWhatIsNoSound) {
    const AudioClip pcm("pcm", 8000, 1, std::vector<int16_t>{0, 32767, -32767, 16384});
    EXPECT_EQ(pcm.frameCount(), 4u);
    EXPECT_FLOAT_EQ(pcm.sample(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(pcm.sample(2, 1), -1.0f) << "a mono clip gives its channel for either";
    EXPECT_NEAR(pcm.sample(3, 0), 0.5f, 1e-4f);
    LogCapture log;
    // Three samples cannot fill two-channel frames. The clip becomes empty instead of keeping the
    // one whole frame.
    const AudioClip broken("broken", 8000, 2, std::vector<int16_t>{1, 2, 3});
    EXPECT_EQ(broken.frameCount(), 0u);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "AudioClip 'broken'"));
}

// The name serves as file name and as test name suffix, so it must be unique and made of letters,
// digits or underscores. The error is a fragment to look for, not the whole message.
struct BadWav {
    const char* what;
    std::string bytes;
    const char* error;
};

class WavFileBadTest : public testing::TestWithParam<BadWav> {};

TEST_P(WavFileBadTest, IsRefusedWithTheFileAndWhatIsWrong) {
    const BadWav c = GetParam();
    const auto file = scratch(std::string(c.what) + ".wav");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the read.
    std::ofstream(file, std::ios::binary) << c.bytes;
    std::string error;
    EXPECT_EQ(WavFile::read(file, "x", error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

// Builds the 44 bytes that precede the samples of a mono 8000 Hz file. Numbers go in low byte
// first: 8000 is 0x1F40 and becomes 40 1F 00 00. The data size is a parameter so that a case can
// promise more than it supplies, as the truncated one does with 400 against 4.
std::string header(uint16_t format, uint16_t bits, uint32_t dataBytes) {
    std::string h = "RIFF----WAVEfmt ";
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) h += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put(16, 4), put(format, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(bits, 2);
    h += "data";
    put(dataBytes, 4);
    return h;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WavFileBadTest,
    testing::Values(BadWav{"text", "hello, not a sound", "not a RIFF/WAVE"},
                    BadWav{"float", header(3, 32, 4) + "abcd", "not 16-bit PCM"},
                    BadWav{"short", header(1, 16, 400) + "abcd", "truncated"},
                    BadWav{"nodata", "RIFF----WAVEjunk\0\0\0\0", "no data chunk"}),
    [](const testing::TestParamInfo<BadWav>& info) { return std::string(info.param.what); });

TEST(WavFileTest, AMissingFileNamesItself) {
    std::string error;
    EXPECT_EQ(WavFile::read(scratch("absent.wav"), "x", error), nullptr);
    EXPECT_NE(error.find("absent.wav: cannot be opened"), std::string::npos) << error;
}
