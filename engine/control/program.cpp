#include "control/program.h"

#include "control/card_reader.h"
#include "control/clock.h"
#include "control/engine_state.h"
#include "control/messages.h"
#include "control/run_pool.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <thread>

namespace drovik {

namespace {

// As few threads as finish the runs in the fewest rounds. With all processors, up to two runs
// share a processor: 10 runs on 8 processors then end in 1.25 run times instead of the two of
// a second round, and 30 runs go 15 at once instead of 8, 8, 8 and 6.
int threadsFor(int threads, int runs) {
  if (threads == kAllProcessors)
    threads = 2 * int(std::max(1u, std::thread::hardware_concurrency()));
  threads = std::clamp(threads, 1, std::max(runs, 1));
  const int rounds = (runs + threads - 1) / threads;
  return rounds > 0 ? (runs + rounds - 1) / rounds : 1;
}

} // namespace

int runEngine(std::istream &cards, std::ostream &report, std::ostream &console,
              const std::function<void(EngineState &)> &prepare, int threads) {
  auto st = makeEngineState(console, report);
  st->deck = loadDeck(cards);
  if (prepare)
    prepare(*st);
  int status = 0;
  try {
    startExecution(*st);
    threads = threadsFor(threads, st->NCASEX);
    if (threads > 1) {
      status = runAtOnce(*st, threads, prepare);
    } else {
      for (st->ICASE = 1; st->ICASE <= st->NCASEX; ++st->ICASE)
        runCase(*st);
    }
  } catch (const EngineStop &stop) {
    status = stop.status;
  }
  report.flush();
  console.flush();
  return status;
}

int runsAtOnceFromEnvironment() {
  const char *text = std::getenv("DROVIK_RUNS_AT_ONCE");
  int runs = 0;
  if (!text || std::from_chars(text, text + std::strlen(text), runs).ec != std::errc() || runs < 1)
    return kAllProcessors;
  return runs;
}

} // namespace drovik
