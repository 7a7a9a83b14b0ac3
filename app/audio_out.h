#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/mix_recorder.h"

namespace engine {
class AudioSystem;
}

/// `--audio-out F.wav`: keeps everything the mixer plays during the run and writes it as a
/// 16-bit stereo WAV file at the end. With no sound device the mixer renders each frame's
/// samples on the game clock, so the same run gives the same file.
class AudioOut {
  public:
    /// Starts recording `audio`'s mix; `onGameClock` when no device pulls from the mixer.
    AudioOut(std::filesystem::path file, engine::AudioSystem& audio, bool onGameClock);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    /// Stops recording and writes the file; prints where and how long. False with `error`.
    bool finish(std::string& error);

  private:
    std::filesystem::path file_;
    engine::AudioSystem* audio_;
    std::unique_ptr<engine::MixRecorder> recorder_;
};
