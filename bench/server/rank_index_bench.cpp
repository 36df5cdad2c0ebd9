// The rank-and-window query that GetLeaderboardAroundPlayer answers from: the in-memory rank
// index's window of 20 rows around a player at the top, in the middle and at the bottom of a
// board of N players, and the cost of one score write into it. bench/server/run.py sets the
// sizes (LUMENTA_BENCH_SIZES, comma-separated; default 10000,100000,1000000) and compares the
// figures with Redis's ZREVRANK + ZREVRANGE.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/rank_index.h"

namespace lumenta::server {
namespace {

constexpr const char* kStatistic = "defaultLeaderboard";

// Boards are built once per size and kept for the whole run: player i (from 1) holds the
// score N - i + 1, so it stands at position i - 1.
RankIndex& board_of(std::int64_t n) {
    static std::map<std::int64_t, std::unique_ptr<RankIndex>> boards;
    auto& board = boards[n];
    if (!board) {
        board = std::make_unique<RankIndex>(std::vector<std::string>{kStatistic});
        for (std::int64_t i = 1; i <= n; ++i) {
            board->apply_score(kStatistic, Score{i, n - i + 1, i});
            if (i % 1000 == 0) board->apply_name(i, "Player " + std::to_string(i));
        }
    }
    return *board;
}

std::int64_t player_at(std::int64_t n, std::int64_t where) {
    return where == 0 ? 1 : where == 1 ? n / 2 : n;
}

void BM_Around(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const RankIndex& board = board_of(n);
    const PlayerId player = player_at(n, state.range(1));
    for (auto _ : state) {
        auto rows = board.around(kStatistic, player, 20);
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Position(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const RankIndex& board = board_of(n);
    const PlayerId player = player_at(n, state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(board.position(kStatistic, player));
}

// A new best for a player in the middle: the entry moves up by one place per call.
void BM_ApplyScore(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    RankIndex& board = board_of(n);
    const PlayerId player = n / 2;
    std::int64_t value = n - player + 1;
    for (auto _ : state) board.apply_score(kStatistic, Score{player, ++value, 0});
}

std::vector<std::int64_t> sizes() {
    std::vector<std::int64_t> out;
    const char* env = std::getenv("LUMENTA_BENCH_SIZES");
    std::stringstream in(env != nullptr && *env != '\0' ? env : "10000,100000,1000000");
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::stoll(item));
    return out;
}

const bool registered = [] {
    for (const std::int64_t n : sizes()) {
        for (std::int64_t where = 0; where < 3; ++where) {
            benchmark::RegisterBenchmark("BM_Around", BM_Around)->Args({n, where});
            benchmark::RegisterBenchmark("BM_Position", BM_Position)->Args({n, where});
        }
        benchmark::RegisterBenchmark("BM_ApplyScore", BM_ApplyScore)->Arg(n);
    }
    return true;
}();

}  // namespace
}  // namespace lumenta::server

BENCHMARK_MAIN();
