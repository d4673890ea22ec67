// Cost of the engine's run machinery: a whole execution of a run-control deck, and the run
// reset for a small and for a full network.
#include "control/clock.h"
#include "control/engine_state.h"
#include "control/program.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

void ThirtyRunsOfARunControlDeck(benchmark::State &state) {
  const std::string deck = "   1    2    0   30    1\n   2  600  600\n   3    01234554321\n  99\n";
  for (auto _ : state) {
    std::istringstream cards(deck);
    std::ostringstream report, console;
    benchmark::DoNotOptimize(drovik::runEngine(cards, report, console));
  }
}
BENCHMARK(ThirtyRunsOfARunControlDeck)->Unit(benchmark::kMillisecond);

void RunReset(benchmark::State &state) {
  std::ostringstream report, console;
  auto st = drovik::makeEngineState(console, report);
  for (auto _ : state) {
    st->noteLink(int(state.range(0)));
    drovik::INITRN(*st);
  }
}
BENCHMARK(RunReset)->Arg(4)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
