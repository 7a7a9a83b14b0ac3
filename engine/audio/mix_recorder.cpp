/*
 * Converts rendered blocks to 16-bit samples as they arrive and holds them in memory until written
 * out. A mutex guards the sample list in each method that reads or extends it.
 */
#include "engine/audio/mix_recorder.h"

#include "engine/audio/wav_file.h"

namespace engine {

// The channel count should match the constructor's, because frameCount and write interpret the
// stored samples by that one.
void MixRecorder::append(const float* interleaved, size_t frames, int channels) {
    std::lock_guard lock(mutex_);
    const size_t count = frames * static_cast<size_t>(channels);
    for (size_t i = 0; i < count; ++i) samples_.push_back(WavFile::toPcm16(interleaved[i]));
}

bool MixRecorder::write(const std::filesystem::path& file, std::string& error) const {
    std::lock_guard lock(mutex_);
    return WavFile::write16(file, sampleRate_, channels_, samples_, error);
}

size_t MixRecorder::frameCount() const {
    std::lock_guard lock(mutex_);
    return samples_.size() / static_cast<size_t>(channels_);
}

std::vector<int16_t> MixRecorder::samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

}  // namespace engine
