// lanqu-demo-audio: writes one demo audio guide, a mono MP3 of speech-like sound: syllables of a
// voiced tone whose pitch glides as in speech, shaped by the formants of five vowels, grouped into
// words and phrases with pauses between them. The same seed always gives the same file.
//
//     lanqu-demo-audio OUT.mp3 SECONDS SEED

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 16000;
constexpr int kBitRateKbps = 24;
constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator (xorshift), seeded from the text.
struct Random {
    uint64_t state;
    explicit Random(const std::string& seed) : state(1469598103934665603ull) {
        for (unsigned char c : seed) state = (state ^ c) * 1099511628211ull;
        if (state == 0) state = 1;
    }
    double next() {  // in [0, 1)
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    double between(double a, double b) { return a + (b - a) * next(); }
};

// The first three formants (Hz) of the vowels a, e, i, o, u.
constexpr double kFormants[5][3] = {{800, 1200, 2500}, {500, 1800, 2500}, {300, 2300, 3000},
                                    {500, 900, 2400},  {350, 800, 2300}};

// The gain of a harmonic at `f` for a vowel: a sum of resonance peaks.
double vowelGain(int vowel, double f) {
    double g = 0;
    for (int k = 0; k < 3; ++k) {
        const double centre = kFormants[vowel][k];
        const double width = 90.0 + 40.0 * k;
        const double d = (f - centre) / width;
        g += (k == 0 ? 1.0 : 0.6 / k) / (1.0 + d * d);
    }
    return g;
}

std::vector<short> speech(double seconds, Random& random) {
    const size_t total = static_cast<size_t>(seconds * kSampleRate);
    std::vector<short> pcm(total, 0);
    size_t at = static_cast<size_t>(0.15 * kSampleRate);
    double phase = 0;
    const double basePitch = random.between(150, 210);
    while (at < total) {
        const int syllables = 2 + static_cast<int>(random.next() * 4);  // one word
        for (int s = 0; s < syllables && at < total; ++s) {
            const double length = random.between(0.14, 0.28);
            const size_t n = std::min(total - at, static_cast<size_t>(length * kSampleRate));
            const int vowel = static_cast<int>(random.next() * 5);
            const double startPitch = basePitch * random.between(0.9, 1.25);
            const double endPitch = basePitch * random.between(0.8, 1.15);
            for (size_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / static_cast<double>(n);
                const double pitch = startPitch + (endPitch - startPitch) * t;
                phase += 2 * kPi * pitch / kSampleRate;
                double v = 0;
                for (int h = 1; h * pitch < 3800; ++h) v += vowelGain(vowel, h * pitch) * std::sin(h * phase) / h;
                // Attack and decay of the syllable, and a little breath noise at its start.
                const double envelope = std::sin(kPi * std::min(1.0, t * 1.6)) * (t < 0.9 ? 1.0 : (1 - t) * 10);
                const double noise = (t < 0.12 ? (random.next() - 0.5) * 0.3 * (0.12 - t) / 0.12 : 0);
                const double sample = (v * 0.22 + noise) * envelope;
                pcm[at + i] = static_cast<short>(std::lround(std::clamp(sample, -1.0, 1.0) * 20000));
            }
            at += n + static_cast<size_t>(random.between(0.02, 0.06) * kSampleRate);
        }
        at += static_cast<size_t>(random.between(0.12, 0.35) * kSampleRate);  // between words
    }
    // A quiet end.
    const size_t tail = std::min(total, static_cast<size_t>(0.2 * kSampleRate));
    for (size_t i = total - tail; i < total; ++i) pcm[i] = 0;
    return pcm;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: lanqu-demo-audio OUT.mp3 SECONDS SEED\n");
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    if (!(seconds > 0.5 && seconds < 120)) {
        std::fprintf(stderr, "lanqu-demo-audio: SECONDS must lie between 0.5 and 120\n");
        return 2;
    }
    Random random(argv[3]);
    std::vector<short> pcm = speech(seconds, random);

    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_brate(lame, kBitRateKbps);
    lame_set_VBR(lame, vbr_off);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "lanqu-demo-audio: the encoder refused its settings\n");
        return 1;
    }
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 7200);
    int size = lame_encode_buffer(lame, pcm.data(), nullptr, static_cast<int>(pcm.size()), mp3.data(),
                                  static_cast<int>(mp3.size()));
    if (size < 0) return 1;
    const int flushed = lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    if (flushed < 0) return 1;
    size += flushed;
    lame_close(lame);

    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(mp3.data(), 1, static_cast<size_t>(size), out) != static_cast<size_t>(size)) {
        std::fprintf(stderr, "lanqu-demo-audio: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fclose(out);
    return 0;
}
