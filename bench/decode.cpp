// JSON decoding into Value against a bare nlohmann::json::parse of the same text, in the same run.
//
// Three demo answers: the first attraction list page (12 KB), the place answer (27 KB, without
// its enclosing parentheses, as the place search decodes it) and an attraction detail whose text
// fields hold HTML (9 KB). For each, BM_Decode/<answer> is pf::json::decode and BM_BareParse/<answer>
// the bare parse; BM_Ratio/<answer> times both, alternating, and reports decode / bare as "ratio".
// Goal: ratio at most 1.3.

#include "platform/foundation/Json.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

struct Answer {
    const char* name;
    const char* file;
};

const Answer kAnswers[] = {
    {"list_page", "answers/hotspot/list_1.json"},
    {"place", "answers/place/all.js"},
    {"detail_html", "answers/detail/2001.json"},
};

QByteArray answerText(int index) {
    QFile f(QStringLiteral(LQ_SOURCE_DIR "/resources/demo/") + QString::fromUtf8(kAnswers[index].file));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_decode: cannot read %s\n", kAnswers[index].file);
        std::exit(1);
    }
    QByteArray text = f.readAll().trimmed();
    if (text.startsWith('(') && text.endsWith(')')) text = text.mid(1, text.size() - 2);
    return text;
}

void BM_Decode(benchmark::State& state) {
    const QByteArray text = answerText(static_cast<int>(state.range(0)));
    state.SetLabel(kAnswers[state.range(0)].name);
    for (auto _ : state) {
        auto v = pf::json::decode(text);
        if (!v) state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void BM_BareParse(benchmark::State& state) {
    const QByteArray text = answerText(static_cast<int>(state.range(0)));
    state.SetLabel(kAnswers[state.range(0)].name);
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text.constBegin(), text.constEnd());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

// Both in one loop, in alternating rounds, so that load on the machine falls on both alike.
void BM_Ratio(benchmark::State& state) {
    const QByteArray text = answerText(static_cast<int>(state.range(0)));
    state.SetLabel(kAnswers[state.range(0)].name);
    constexpr int kRound = 20;
    qint64 decodeNs = 0, bareNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        for (int i = 0; i < kRound; ++i) {
            auto v = pf::json::decode(text);
            benchmark::DoNotOptimize(v);
        }
        decodeNs += timer.nsecsElapsed();
        timer.start();
        for (int i = 0; i < kRound; ++i) {
            auto j = nlohmann::json::parse(text.constBegin(), text.constEnd());
            benchmark::DoNotOptimize(j);
        }
        bareNs += timer.nsecsElapsed();
    }
    const double rounds = static_cast<double>(state.iterations()) * kRound;
    state.counters["decode_us"] = static_cast<double>(decodeNs) / rounds / 1000.0;
    state.counters["bare_us"] = static_cast<double>(bareNs) / rounds / 1000.0;
    state.counters["ratio"] = bareNs > 0 ? static_cast<double>(decodeNs) / static_cast<double>(bareNs) : 0.0;
}

BENCHMARK(BM_Decode)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParse)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ratio)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
