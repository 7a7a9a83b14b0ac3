// Cost of mixing: one 10 ms device buffer (48 kHz stereo) with N voices playing at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_synth.h"
#include "engine/audio/mixer.h"

namespace {

void BM_MixTenMillisecondsOfVoices(benchmark::State& state) {
    engine::Mixer mixer(48000, 2, 128);  // room for every voice asked for
    auto clip = engine::AudioSynth::tone("hum", engine::Waveform::Sine, 220, 2.0f);
    for (int i = 0; i < state.range(0); ++i) {
        // Uneven pitches so every voice resamples, as spatial voices and pitched effects do.
        mixer.start(clip, {.gain = 0.1f, .pitch = 0.9f + 0.01f * static_cast<float>(i), .loop = true});
    }
    std::vector<float> buffer(480 * 2);
    for (auto _ : state) {
        mixer.render(buffer.data(), 480);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 480);
}
BENCHMARK(BM_MixTenMillisecondsOfVoices)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
