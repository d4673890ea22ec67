// Runs a deck through the engine (30 runs unless told otherwise) and prints the simulated
// vehicle-updates per second (one vehicle moved one step), the whole time, the processor time,
// the peak resident memory and the allocations made while the steps ran.
//
//   bench_engine_runs [komb.txt] [runs]
#include "control/card_reader.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/program.h"
#include "support/counting_new.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <streambuf>
#include <sys/resource.h>

namespace {

// Output that goes nowhere and allocates nothing.
class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

// Vehicles in the lane lists and box lists of the network: each is moved once per step.
long vehiclesPresent(const drovik::EngineState &st) {
  long n = 0;
  for (int l = 1; l <= st.NLINK; ++l)
    for (int lane = 1; lane <= 9; ++lane)
      n += st.VEHCOD(l, lane, 0) + st.BOXCOD(l, lane, 0);
  return n;
}

void setRuns(std::vector<std::string> &deck, int runs) {
  for (std::string &line : deck) {
    if (drovik::parseCard(line).d[0] != 1)
      continue;
    line.resize(std::max<std::size_t>(line.size(), drovik::kCardColumns), ' ');
    line.replace(std::size_t(drovik::kFieldStart[3]), 5, drovik::fmtI(runs, 5));
    return;
  }
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0; // ru_maxrss is in KiB on Linux
}

// Processor time of the program, user and system: on a busy machine the whole time also counts
// the waits for a processor.
double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char **argv) {
  const char *deckPath = argc > 1 ? argv[1] : SAMPLE_DECK;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
  std::ifstream cards(deckPath, std::ios::binary);
  if (!cards) {
    std::fprintf(stderr, "cannot read %s\n", deckPath);
    return 1;
  }
  NullBuffer sink;
  std::ostream report(&sink), console(&sink);
  long updates = 0, steps = 0, stepAllocations = 0, lastCount = 0;
  const double processorAtStart = processorSeconds();
  const auto start = std::chrono::steady_clock::now();
  const int status = drovik::runEngine(cards, report, console, [&](drovik::EngineState &st) {
    setRuns(st.deck, runs);
    st.afterStep = [&](const drovik::EngineState &s) {
      // Allocations since the step before; the first step of a run follows the card reading.
      const long now = drovik::testing::allocationCount();
      if (s.ISIM > 0)
        stepAllocations += now - lastCount;
      lastCount = now;
      updates += vehiclesPresent(s);
      ++steps;
    };
  });
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double processor = processorSeconds() - processorAtStart;
  std::printf("deck                    %s\n", deckPath);
  std::printf("runs                    %d (exit status %d)\n", runs, status);
  std::printf("steps                   %ld\n", steps);
  std::printf("vehicle-updates         %ld\n", updates);
  std::printf("whole time              %.3f s\n", seconds);
  std::printf("vehicle-updates per s   %.0f\n", seconds > 0 ? updates / seconds : 0.0);
  std::printf("processor time          %.3f s\n", processor);
  std::printf("updates per processor s %.0f\n", processor > 0 ? updates / processor : 0.0);
  std::printf("peak resident memory    %.1f MB\n", peakMegabytes());
  std::printf("allocations in steps    %ld\n", stepAllocations);
  return status;
}
