/*
 * Measures level, frequency content and ring time of sample buffers, keeping nothing between
 * calls. The two spectral measures shape their input with the same Hann window, which softens the
 * cut ends of the stretch, and ringSeconds is built on rms. Sums run in double to limit rounding
 * error over long buffers.
 */
#include "engine/audio/audio_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Zero at both ends and 1 in the middle: n = 5 gives 0, 0.5, 1, 0.5, 0. A single sample gets 1,
// avoiding a division by zero.
double hann(size_t i, size_t n) {
    return n > 1 ? 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n - 1)) : 1.0;
}

}  // namespace

float AudioMeasure::peak(std::span<const float> samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

float AudioMeasure::rms(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float AudioMeasure::spectralCentroid(std::span<const float> samples, int sampleRate) {
    const size_t n = std::min<size_t>(samples.size(), 4096);
    if (n < 2) return 0;
    std::vector<double> windowed(n);
    for (size_t i = 0; i < n; ++i) windowed[i] = samples[i] * hann(i, n);
    double weighted = 0, total = 0;
    // Bin 0 is skipped so a constant offset does not pull the mean down. Bin k stands for k *
    // sampleRate / n Hz, about 10.8 Hz apart at 44100 Hz with 4096 samples. The work grows with n
    // squared, which is why n is capped.
    for (size_t k = 1; k < n / 2; ++k) {
        double re = 0, im = 0;
        const double w = kTwoPi * static_cast<double>(k) / static_cast<double>(n);
        // Rotating phasor: one multiply per sample instead of a sin and a cos.
        double c = 1, s = 0;
        const double cw = std::cos(w), sw = std::sin(w);
        for (size_t i = 0; i < n; ++i) {
            re += windowed[i] * c;
            im -= windowed[i] * s;
            // Held in nc because the next line still needs the old c.
            const double nc = c * cw - s * sw;
            s = s * cw + c * sw;
            c = nc;
        }
        const double magnitude = std::sqrt(re * re + im * im);
        weighted += magnitude * static_cast<double>(k) * sampleRate / static_cast<double>(n);
        total += magnitude;
    }
    return total > 0 ? static_cast<float>(weighted / total) : 0.0f;
}

float AudioMeasure::amplitudeAt(std::span<const float> samples, int sampleRate, float hz) {
    const size_t n = samples.size();
    if (n == 0) return 0;
    const double w = kTwoPi * hz / sampleRate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double s0 = samples[i] * hann(i, n) + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Rounding can leave this slightly below 0, so it is clamped before the square root.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // The Hann window halves a sine's sum and the transform gives half its amplitude: x 4.
    return static_cast<float>(4 * std::sqrt(std::max(0.0, power)) / static_cast<double>(n));
}

float AudioMeasure::ringSeconds(std::span<const float> samples, int sampleRate, float threshold) {
    // 441 samples at 44100 Hz; at least 1, or the loop below would never advance at rates under
    // 100.
    const size_t window = std::max<size_t>(1, static_cast<size_t>(sampleRate / 100));
    std::vector<float> levels;
    for (size_t at = 0; at < samples.size(); at += window)
        levels.push_back(rms(samples.subspan(at, std::min(window, samples.size() - at))));
    const float loudest = levels.empty() ? 0.0f : *std::max_element(levels.begin(), levels.end());
    // Searches from the back and returns the end of the last loud window: index 49 at 44100 Hz
    // gives 50 * 441 / 44100 = 0.5 s. In silence no level is strictly above 0, so the result is 0.
    for (size_t i = levels.size(); i-- > 0;) {
        if (levels[i] > threshold * loudest) return static_cast<float>((i + 1) * window) / static_cast<float>(sampleRate);
    }
    return 0;
}

}  // namespace engine
