/*
 * Hooks a recorder into the mixer for the object's lifetime, or until finish takes it out again
 * and writes what it kept.
 */
#include "app/audio_out.h"

#include <cstdio>

#include "engine/audio/audio_system.h"

AudioOut::AudioOut(std::filesystem::path file, engine::AudioSystem& audio, bool onGameClock)
    : file_(std::move(file)),
      audio_(&audio),
      recorder_(std::make_unique<engine::MixRecorder>(audio.mixer().sampleRate(), audio.mixer().channels())) {
    if (onGameClock) audio.setClock(engine::AudioSystem::Clock::FrameRendered);
    audio.mixer().setRecorder(recorder_.get());
}

AudioOut::~AudioOut() {
    // Without finish, the mixer must drop its pointer before recorder_ is freed; nothing is
    // written then.
    if (audio_) audio_->mixer().setRecorder(nullptr);
}

bool AudioOut::finish(std::string& error) {
    // A null audio_ marks recording as ended, so a repeated call writes nothing.
    if (!audio_) return true;
    audio_->mixer().setRecorder(nullptr);
    audio_ = nullptr;
    if (!recorder_->write(file_, error)) return false;
    std::printf("audio-out: %s, %.2f s\n", file_.string().c_str(),
                static_cast<double>(recorder_->frameCount()) / recorder_->sampleRate());
    return true;
}
