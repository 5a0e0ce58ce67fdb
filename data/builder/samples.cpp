// samples.cpp -- the synthesized sound effects: alien and ship explosions, the looping engine hum,
// the launch of a shot or nuke, and the title screen's start sound.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/demo_objects.h"
#include "samples.h"
#include "shapes.h"

namespace vexmoor::databuild {

namespace {

constexpr int RATE = 22050;

using Wave = std::vector<float>;

// A repeatable white-noise source in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / float(1 << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

Wave silence(float seconds) { return Wave(static_cast<std::size_t>(seconds * RATE), 0.0f); }

// Noise through a one-pole low-pass whose cutoff glides exponentially from high to low (Hz),
// under an exponential decay of the given time constant (seconds).
void add_rumble(Wave& w, std::uint32_t seed, float high, float low, float decay, float gain, float start = 0)
{
    Noise noise(seed);
    float y = 0;
    const std::size_t first = static_cast<std::size_t>(start * RATE);
    for (std::size_t i = first; i < w.size(); ++i) {
        const float t = float(i - first) / RATE;
        const float progress = t / (float(w.size() - first) / RATE);
        const float cutoff = high * std::pow(low / high, progress);
        const float k = 1 - std::exp(-2 * PI * cutoff / RATE);
        y += (noise.next() - y) * k;
        w[i] += y * gain * std::exp(-t / decay) * std::min(1.0f, t * 400);
    }
}

// A sine whose pitch glides from f0 to f1 over the given time, under a decay.
void add_sweep(Wave& w, float f0, float f1, float glide, float decay, float gain, float start = 0)
{
    float phase = 0;
    const std::size_t first = static_cast<std::size_t>(start * RATE);
    for (std::size_t i = first; i < w.size(); ++i) {
        const float t = float(i - first) / RATE;
        const float f = f0 * std::pow(f1 / f0, std::min(t / glide, 1.0f));
        phase += 2 * PI * f / RATE;
        w[i] += std::sin(phase) * gain * std::exp(-t / decay) * std::min(1.0f, t * 800);
    }
}

// Short fades at both ends so a one-shot sound starts and stops without a click.
void fade_ends(Wave& w)
{
    const std::size_t n = std::min<std::size_t>(w.size() / 2, RATE / 200);
    for (std::size_t i = 0; i < n; ++i) {
        w[i] *= float(i) / n;
        w[w.size() - 1 - i] *= float(i) / n;
    }
}

// Scales the wave so its loudest sample reaches peak (0..1), then converts to 16 bits.
std::vector<std::int16_t> normalised(const Wave& w, float peak)
{
    float loudest = 1e-6f;
    for (float s : w) loudest = std::max(loudest, std::abs(s));
    std::vector<std::int16_t> out(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) out[i] = static_cast<std::int16_t>(std::lround(w[i] / loudest * peak * 32767));
    return out;
}

Wave alien_explosion()
{
    Wave w = silence(0.8f);
    add_rumble(w, 11, 6000, 180, 0.18f, 1.0f);
    add_sweep(w, 140, 38, 0.25f, 0.12f, 0.8f);
    Noise crackle(5);
    for (std::size_t i = 0; i < w.size(); ++i)
        if (crackle.next() > 0.994f) w[i] += 0.6f * std::exp(-float(i) / RATE / 0.3f);
    return w;
}

Wave ship_explosion()
{
    Wave w = silence(1.9f);
    add_rumble(w, 23, 3500, 60, 0.5f, 1.0f);
    add_rumble(w, 29, 2500, 80, 0.35f, 0.8f, 0.22f);
    add_sweep(w, 90, 28, 0.8f, 0.45f, 0.9f);
    return w;
}

// Exactly one second of a hum whose every part has a whole number of cycles per second, so the
// end meets the start and the sample loops without a click.
Wave engine_hum()
{
    Wave w = silence(1.0f);
    Noise phases(77);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const float t = float(i) / RATE;
        const float throb = 1 + 0.25f * std::sin(2 * PI * 4 * t) + 0.1f * std::sin(2 * PI * 7 * t);
        float s = 0;
        for (int h = 1; h <= 8; ++h) s += std::sin(2 * PI * 55 * h * t + h * 0.7f) / (h * h * 0.6f + 0.4f);
        w[i] = s * throb;
    }
    for (int f = 300; f < 2400; f += 7) {  // a soft roar of many partials at whole frequencies
        const float phase = phases.next() * PI;
        const float gain = 0.05f / (1 + f / 400.0f);
        for (std::size_t i = 0; i < w.size(); ++i) w[i] += gain * std::sin(2 * PI * f * float(i) / RATE + phase);
    }
    return w;
}

Wave launch()
{
    Wave w = silence(0.32f);
    float phase = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const float t = float(i) / RATE;
        const float f = 1500 * std::pow(260 / 1500.0f, t / 0.32f);
        phase += 2 * PI * f / RATE;
        const float tone = std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.15f * std::sin(3 * phase);
        w[i] = tone * std::exp(-t / 0.11f);
    }
    add_rumble(w, 41, 8000, 1500, 0.03f, 0.7f);
    return w;
}

// A rising, shimmering chord: three tones an octave apart sweeping up a fifth, with a bright tail.
Wave title_start()
{
    Wave w = silence(1.4f);
    const float roots[] = {220, 330, 440, 660};
    for (float root : roots) {
        float phase = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const float t = float(i) / RATE;
            const float f = root * std::pow(1.5f, std::min(t / 0.5f, 1.0f)) * (1 + 0.004f * std::sin(2 * PI * 6 * t));
            phase += 2 * PI * f / RATE;
            const float env = std::min(1.0f, t * 12) * std::exp(-std::max(0.0f, t - 0.4f) / 0.35f);
            w[i] += (std::sin(phase) + 0.25f * std::sin(3 * phase)) * env * 220 / root;
        }
    }
    add_rumble(w, 61, 9000, 2000, 0.4f, 0.25f);
    return w;
}

void add(Workshop& shop, int index, const char* name, Wave wave, float peak, bool loops)
{
    if (!loops) fade_ends(wave);
    shop.add_sample(index, name, RATE, normalised(wave, peak));
}

}  // namespace

void build_samples(Workshop& shop)
{
    add(shop, OBJ_ALIEN_EXPLOSION_SAMPLE, "alien_explosion", alien_explosion(), 0.8f, false);
    add(shop, OBJ_SHIP_EXPLOSION_SAMPLE, "ship_explosion", ship_explosion(), 0.95f, false);
    add(shop, OBJ_ENGINE_SAMPLE, "engine", engine_hum(), 0.7f, true);
    add(shop, OBJ_LAUNCH_SAMPLE, "launch", launch(), 0.7f, false);
    add(shop, OBJ_TITLE_SAMPLE, "title_start", title_start(), 0.8f, false);
}

}  // namespace vexmoor::databuild
