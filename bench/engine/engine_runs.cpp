// Speed and memory of whole executions of the engine, deck by deck. For each deck it prints the
// simulated vehicle-updates (one vehicle moved one step) per processor second with the runs one
// after another, the whole (wall) time with the runs at once and one at a time, the peak resident
// memory of each, the time before the first card is read and the allocations made while the
// steps ran. Each measurement runs in a new process of its own (this program started again), so
// that its processor time and peak memory are its own and it starts as the engine does. Processor time is the figure to compare on a busy machine; the
// whole time also counts the waits for a processor.
//
//   bench_engine_runs [deck or folder of decks ...] [--runs N] [--repeat N]
//
// A folder stands for the .txt decks in it (e.g. the benchmark decks of the shared folder);
// without decks it takes the sample deck and the two templates. --repeat N (3 if not given)
// measures each way N times, alternating, and keeps the fastest: a shared virtual machine's speed
// changes from one second to the next. --runs N sets the run count of
// every deck; without it each deck keeps its own.
#include "control/card_reader.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/program.h"
#include "support/counting_new.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Output that goes nowhere and allocates nothing.
class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

// Vehicles in the lane lists and box lists of the network: each is moved once per step.
long vehiclesPresent(const drovik::EngineState &st) {
  long n = 0;
  for (int l = 1; l <= st.linkMark(); ++l)
    for (int lane = 1; lane <= 9; ++lane)
      n += st.VEHCOD(l, lane, 0) + st.BOXCOD(l, lane, 0);
  return n;
}

std::string withRuns(const std::string &deck, int runs) {
  std::istringstream in(deck);
  std::string out, line;
  bool done = false;
  while (std::getline(in, line)) {
    if (!done && drovik::parseCard(line).d[0] == 1) {
      line.resize(std::max<std::size_t>(line.size(), drovik::kCardColumns), ' ');
      line.replace(std::size_t(drovik::kFieldStart[3]), 5, drovik::fmtI(runs, 5));
      done = true;
    }
    out += line + '\n';
  }
  return out;
}

int runsOf(const std::string &deck) {
  std::istringstream in(deck);
  for (std::string line; std::getline(in, line);)
    if (const drovik::Card card = drovik::parseCard(line); card.bad == 0 && card.d[0] == 1)
      return card.d[3];
  return 0;
}

// What one execution in a child process measured.
struct Measure {
  int status = -1;
  long updates = 0, steps = 0, stepAllocations = 0;
  double wallSeconds = 0, processorSeconds = 0, peakMegabytes = 0;
  double startMilliseconds = 0;  // from the engine's call to its first card
  double launchMilliseconds = 0; // from the start of the process to its first card
};

// The engine over `deck` in this process, started at `launched`, writing what it counted to `out`.
void executeAndReport(const std::string &deck, int threads, bool count, int out,
                      Clock::time_point launched) {
  const auto start = Clock::now();
  NullBuffer sink;
  std::ostream report(&sink), console(&sink);
  std::istringstream cards(deck);
  Measure m;
  long lastCount = 0;
  bool started = false;
  std::function<void(drovik::EngineState &)> prepare = [&](drovik::EngineState &st) {
    if (!started) { // the lead state, just before the first card is read
      const auto now = Clock::now();
      m.startMilliseconds = std::chrono::duration<double, std::milli>(now - start).count();
      m.launchMilliseconds = std::chrono::duration<double, std::milli>(now - launched).count();
    }
    started = true;
    if (!count)
      return;
    st.afterStep = [&](const drovik::EngineState &s) {
      // Allocations since the step before; the first step of a run follows the card reading.
      const long now = drovik::testing::allocationCount();
      if (s.ISIM > 0)
        m.stepAllocations += now - lastCount;
      lastCount = now;
      m.updates += vehiclesPresent(s);
      ++m.steps;
    };
  };
  m.status = drovik::runEngine(cards, report, console, prepare, threads);
  m.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (write(out, &m, sizeof m) != sizeof m)
    _exit(2);
}

constexpr const char *kMeasureFlag = "--measure";

// The child's side: the deck on standard input, what it measured to descriptor `out`.
int measureHere(int threads, bool count, int out, Clock::time_point launched) {
  const std::string deck{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  executeAndReport(deck, threads, count, out, launched);
  return 0;
}

Measure measure(const std::string &deck, int threads, bool count) {
  int deckPipe[2], resultPipe[2];
  if (pipe(deckPipe) != 0)
    return {};
  if (pipe(resultPipe) != 0) {
    close(deckPipe[0]);
    close(deckPipe[1]);
    return {};
  }
  std::fflush(stdout);
  const std::string launched = std::to_string(Clock::now().time_since_epoch().count());
  const pid_t child = fork();
  if (child == 0) {
    close(deckPipe[1]);
    close(resultPipe[0]);
    if (dup2(deckPipe[0], STDIN_FILENO) < 0)
      _exit(127);
    const std::string threadsText = std::to_string(threads), countText = count ? "1" : "0",
                      outText = std::to_string(resultPipe[1]);
    execl("/proc/self/exe", "bench_engine_runs", kMeasureFlag, threadsText.c_str(),
          countText.c_str(), outText.c_str(), launched.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(deckPipe[0]);
  close(resultPipe[1]);
  const bool sent = write(deckPipe[1], deck.data(), deck.size()) == ssize_t(deck.size());
  close(deckPipe[1]);
  Measure m;
  const bool got = read(resultPipe[0], &m, sizeof m) == sizeof m;
  close(resultPipe[0]);
  int raw = 0;
  rusage usage{};
  wait4(child, &raw, 0, &usage);
  if (!sent || !got)
    return {};
  auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  m.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  m.peakMegabytes = usage.ru_maxrss / 1024.0; // KiB on Linux
  return m;
}

std::vector<fs::path> decksIn(const std::vector<std::string> &paths) {
  std::vector<fs::path> decks;
  for (const std::string &p : paths) {
    if (!fs::is_directory(p)) {
      decks.emplace_back(p);
      continue;
    }
    std::vector<fs::path> inFolder;
    for (const auto &entry : fs::directory_iterator(p))
      if (entry.path().extension() == ".txt")
        inFolder.push_back(entry.path());
    std::sort(inFolder.begin(), inFolder.end());
    decks.insert(decks.end(), inFolder.begin(), inFolder.end());
  }
  return decks;
}

void benchDeck(const fs::path &path, int runs, int repeat) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::printf("%s: cannot read\n\n", path.c_str());
    return;
  }
  std::string deck{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (runs > 0)
    deck = withRuns(deck, runs);
  Measure counted, oneAtATime, atOnce;
  auto keepFaster = [](Measure &best, const Measure &m) {
    if (best.wallSeconds == 0 || (m.wallSeconds > 0 && m.wallSeconds < best.wallSeconds))
      best = m;
  };
  for (int r = 0; r < repeat; ++r) {
    keepFaster(counted, measure(deck, drovik::kOneRunAtATime, true));
    keepFaster(oneAtATime, measure(deck, drovik::kOneRunAtATime, false));
    keepFaster(atOnce, measure(deck, drovik::kAllProcessors, false));
  }
  std::printf("deck                          %s\n", path.c_str());
  std::printf("runs                          %d (exit status %d)\n", runsOf(deck), counted.status);
  std::printf("steps                         %ld\n", counted.steps);
  std::printf("vehicle-updates               %ld\n", counted.updates);
  std::printf("updates per processor second  %.0f  (runs one at a time, not watched: %.0f)\n",
              counted.processorSeconds > 0 ? counted.updates / counted.processorSeconds : 0.0,
              oneAtATime.processorSeconds > 0 ? counted.updates / oneAtATime.processorSeconds
                                              : 0.0);
  std::printf("whole time, runs at once      %.3f s (processor %.3f s)\n", atOnce.wallSeconds,
              atOnce.processorSeconds);
  std::printf("whole time, one at a time     %.3f s (processor %.3f s)\n", oneAtATime.wallSeconds,
              oneAtATime.processorSeconds);
  std::printf("speed-up of runs at once      %.2f x\n",
              atOnce.wallSeconds > 0 ? oneAtATime.wallSeconds / atOnce.wallSeconds : 0.0);
  std::printf("peak memory, runs at once     %.1f MB\n", atOnce.peakMegabytes);
  std::printf("peak memory, one at a time    %.1f MB\n", oneAtATime.peakMegabytes);
  std::printf("time before the first card    %.2f ms (%.2f ms from the start of the process)\n",
              oneAtATime.startMilliseconds, oneAtATime.launchMilliseconds);
  std::printf("allocations in steps          %ld\n\n", counted.stepAllocations);
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 6 && std::strcmp(argv[1], kMeasureFlag) == 0)
    return measureHere(std::atoi(argv[2]), std::strcmp(argv[3], "1") == 0, std::atoi(argv[4]),
                       Clock::time_point(Clock::duration(std::atoll(argv[5]))));
  std::signal(SIGPIPE, SIG_IGN); // a child that fails early must not end the benchmark
  std::vector<std::string> paths;
  int runs = 0, repeat = 3;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--runs") == 0 && a + 1 < argc)
      runs = std::atoi(argv[++a]);
    else if (std::strcmp(argv[a], "--repeat") == 0 && a + 1 < argc)
      repeat = std::max(1, std::atoi(argv[++a]));
    else
      paths.emplace_back(argv[a]);
  }
  if (paths.empty())
    paths = {SAMPLE_DECK, ISOLATED_DECK, ARTERIAL_DECK};
  std::printf("processors                    %u\n\n", std::thread::hardware_concurrency());
  for (const fs::path &deck : decksIn(paths))
    benchDeck(deck, runs, repeat);
  return 0;
}
