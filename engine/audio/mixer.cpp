#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mix_recorder.h"

namespace engine {

namespace {

// A clip frame as heard on one output channel: a stereo clip folds down into a mono output.
float heard(const AudioClip& clip, size_t frame, int channel, int outputChannels) {
    if (outputChannels == 1 && clip.channels() == 2)
        return 0.5f * (clip.sample(frame, 0) + clip.sample(frame, 1));
    return clip.sample(frame, channel);
}

// The gain of an output channel under a pan: the far side fades, the near side stays.
float panGain(float pan, int channel, int channels) {
    // Pan 0.8 gives the left channel 0.2 and the right 1; a mono output ignores pan.
    if (channels < 2) return 1;
    const float p = std::clamp(pan, -1.0f, 1.0f);
    return channel == 0 ? std::min(1.0f, 1 - p) : std::min(1.0f, 1 + p);
}

// How long the limiter takes to let go after a peak.
constexpr float kReleaseSeconds = 0.08f;

}  // namespace

// limiterRelease_ is the share of the remaining gap closed per output frame, so after
// kReleaseSeconds about 37% of the gap is left. Reserving room up front means exchange() can fill
// its lists without allocating during a render.
Mixer::Mixer(int sampleRate, int channels, size_t maxVoices)
    : sampleRate_(std::max(1, sampleRate)),
      channels_(std::clamp(channels, 1, 2)),
      maxVoices_(std::max<size_t>(1, maxVoices)),
      limiterRelease_(1 - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate_)))) {
    voices_.reserve(maxVoices_ + 1);
    mixing_.reserve(maxVoices_ + 1);
    scratch_.reserve(maxVoices_ + 1);
}

Mixer::VoiceId Mixer::start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                            double startSeconds) {
    if (!clip || clip->frameCount() == 0) return 0;
    const double frame = std::max(0.0, startSeconds) * clip->sampleRate();
    if (frame >= static_cast<double>(clip->frameCount())) return 0;
    const double wait = std::max(0.0, -startSeconds) * sampleRate_;
    // A deferred clip is decoded before its voice exists, outside the lock the device's thread
    // trades on: the voice plays from its first sample, as an eagerly read clip's does.
    clip->decode();
    std::lock_guard lock(mutex_);
    if (voices_.size() >= maxVoices_) {
        auto quietest = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            return (a.settings.paused ? 0 : a.settings.gain) < (b.settings.paused ? 0 : b.settings.gain);
        });
        ++stolen_;
        if (quietest->settings.gain >= settings.gain && !quietest->settings.paused) return 0;
        voices_.erase(quietest);
    }
    voices_.push_back({nextId_, std::move(clip), settings, frame, wait});
    return nextId_++;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    auto it = std::lower_bound(voices_.begin(), voices_.end(), id,
                               [](const Voice& v, VoiceId wanted) { return v.id < wanted; });
    return it == voices_.end() || it->id != id ? nullptr : &*it;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

void Mixer::update(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->settings = settings;
}

void Mixer::seek(VoiceId voice, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        // Clamping to the last frame rather than the length keeps the position readable by
        // mixInto.
        double last = static_cast<double>(v->clip->frameCount()) - 1;
        v->frame = std::clamp(seconds * v->clip->sampleRate(), 0.0, last);
        v->wait = 0;
        v->seekPending = true;
    }
}

void Mixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    // Only the table entry goes; the render copy disappears at the next exchange, which rebuilds
    // it from the table.
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool Mixer::isActive(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voice != 0 && find(voice) != nullptr;
}

double Mixer::position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    if (!v) return 0.0;
    return v->wait > 0 ? -v->wait / sampleRate_ : v->frame / v->clip->sampleRate();
}

size_t Mixer::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

size_t Mixer::stolenVoiceCount() const {
    std::lock_guard lock(mutex_);
    return stolen_;
}

// Clip frames read per output frame.
double Mixer::stepOf(const Voice& v) const {
    if (v.settings.paused) return 0;
    double pitch = std::clamp(static_cast<double>(v.settings.pitch), 0.0, static_cast<double>(kMaxPitch));
    // A 24000 Hz clip on a 48000 Hz output at pitch 1 steps by 0.5, so each clip frame spans two
    // output frames.
    return pitch * v.clip->sampleRate() / sampleRate_;
}

// Moves the read position on; false when a non-looping voice has run off its end.
bool Mixer::moveOn(Voice& v, double outputFrames) const {
    if (v.settings.paused) return true;
    // The wait is spent first and only the remaining output frames move the clip. It counts in
    // output frames, so pitch does not change it.
    if (v.wait > 0) {
        const double waited = std::min(v.wait, outputFrames);
        v.wait -= waited;
        outputFrames -= waited;
    }
    const double length = static_cast<double>(v.clip->frameCount());
    v.frame += stepOf(v) * outputFrames;
    if (v.frame < length) return true;
    if (!v.settings.loop) return false;
    // The remainder keeps the fraction past the end, so the loop stays in time, and it copes with
    // steps longer than the clip.
    v.frame = std::fmod(v.frame, length);
    return true;
}

// Adds one voice to the block and returns false once a non-looping voice has ended, leaving the
// rest of the block untouched.
bool Mixer::mixInto(Voice& v, float* out, size_t frames) const {
    if (v.settings.paused) return true;
    size_t f = 0;
    if (v.wait > 0) {
        // Sound starts on a whole output frame, so a wait of 10.5 leaves 11 frames silent. A wait
        // longer than the block uses the block up and carries the rest on.
        f = std::min(frames, static_cast<size_t>(std::ceil(v.wait)));
        v.wait = std::max(0.0, v.wait - static_cast<double>(f));
    }
    const AudioClip& clip = *v.clip;
    const size_t length = clip.frameCount();
    float gains[2];
    for (int c = 0; c < channels_; ++c) gains[c] = v.settings.gain * panGain(v.settings.pan, c, channels_);
    // Silent voices skip the sample work but still move, so they are in the right place when their
    // gain returns.
    if (v.settings.gain == 0) return moveOn(v, static_cast<double>(frames - f));
    for (; f < frames; ++f) {
        const size_t i = static_cast<size_t>(v.frame);
        const float frac = static_cast<float>(v.frame - static_cast<double>(i));
        // The sample after the last is the first again for a loop, silence otherwise.
        const bool hasNext = i + 1 < length || v.settings.loop;
        for (int c = 0; c < channels_; ++c) {
            float a = heard(clip, i, c, channels_);
            float b = hasNext ? heard(clip, (i + 1) % length, c, channels_) : 0.0f;
            // Linear interpolation between neighbours: at position 10.25 the result is three
            // quarters of frame 10 and one quarter of frame 11.
            out[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] += gains[c] * (a + (b - a) * frac);
        }
        // Moving on after each frame wraps or ends the voice before the next read, so index i
        // stays inside the clip.
        if (!moveOn(v, 1)) return false;
    }
    return true;
}

// Instant attack, so no sample passes the ceiling; a smooth release, so the level comes back
// without pumping on every shot.
void Mixer::limit(float* interleaved, size_t frames) {
    const size_t n = static_cast<size_t>(channels_);
    for (size_t f = 0; f < frames; ++f) {
        float* frame = interleaved + f * n;
        float peak = 0;
        for (size_t c = 0; c < n; ++c) peak = std::max(peak, std::abs(frame[c]));
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
        // A peak of 1.78 wants gain 0.5 and gets it at once. The release moves only part of the
        // way towards the wanted gain and so never overshoots it, which keeps the ceiling. One
        // gain serves both channels, so the stereo balance holds.
        limiterGain_ = wanted < limiterGain_ ? wanted : limiterGain_ + (wanted - limiterGain_) * limiterRelease_;
        if (limiterGain_ < 1.0f)
            for (size_t c = 0; c < n; ++c) frame[c] *= limiterGain_;
    }
}

// Trades news with the game thread's table (the caller holds mutex_): the mixed positions
// and ends go to the table, then the table's voices, settings and seeks come to the mix.
void Mixer::exchange() {
    size_t t = 0;
    for (const Voice& m : mixing_) {
        while (t < voices_.size() && voices_[t].id < m.id) ++t;
        // A sought voice ignores the mix's report, including its end: the old position would undo
        // the seek, and a voice the mix had finished plays again from the new place.
        if (t < voices_.size() && voices_[t].id == m.id && !voices_[t].seekPending) {
            voices_[t].frame = m.frame;
            voices_[t].wait = m.wait;
            voices_[t].ended = m.ended;
        }
    }
    // Ended voices must leave after the reports are copied in and before the mix is rebuilt, or
    // they would be carried into the new list.
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
    size_t m = 0;
    for (Voice& v : voices_) {
        while (m < mixing_.size() && mixing_[m].id < v.id) ++m;
        const bool mixed = m < mixing_.size() && mixing_[m].id == v.id && !v.seekPending;
        // A voice already in the mix keeps its own copy and position; a new or sought one is
        // copied from the table. Settings come from the table in both cases.
        scratch_.push_back(mixed ? std::move(mixing_[m]) : v);
        scratch_.back().settings = v.settings;
        v.seekPending = false;
    }
    mixing_.swap(scratch_);
    scratch_.clear();
}

void Mixer::render(float* interleaved, size_t frames) {
    std::fill(interleaved, interleaved + frames * static_cast<size_t>(channels_), 0.0f);
    if (mutex_.try_lock()) {
        exchange();
        mutex_.unlock();
    }
    for (Voice& v : mixing_) {
        // The ended flag stays in the mix until an exchange gets the lock, so a missed lock delays
        // the news but does not lose it.
        if (!v.ended && !mixInto(v, interleaved, frames)) v.ended = true;
    }
    limit(interleaved, frames);
    if (mutex_.try_lock()) {
        exchange();
        mutex_.unlock();
    }
    if (MixRecorder* r = recorder_.load()) r->append(interleaved, frames, channels_);
}

void Mixer::advance(double seconds) {
    const double frames = std::max(0.0, seconds) * sampleRate_;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](Voice& v) { return !moveOn(v, frames); });
    // Moved here, not in a render: the table's positions win at the next exchange.
    for (Voice& v : voices_) v.seekPending = true;
}

}  // namespace engine
