#include "control/run_pool.h"

#include "control/clock.h"
#include "control/engine_state.h"
#include "control/messages.h"
#include "control/run_exchange.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace drovik {

namespace {

// Thrown inside a run that an earlier run's stop has made needless.
struct RunDropped {};

// The report tables of one run that the summary after the last run reads.
using RunTable = Table<float, kLink, kLane, kRun>;
constexpr RunTable EngineState::*kRunTables[] = {&EngineState::FLOWR, &EngineState::SDR,
                                                 &EngineState::TDR, &EngineState::QR,
                                                 &EngineState::SPDR};

// Only links 1..links are passed: a run leaves the tables of the link IDs its cards never named
// at their initial value, and reading them would fault in pages no run needs.
std::vector<float> runSlice(const EngineState &st, int run, int links) {
  std::vector<float> values;
  values.reserve(std::size(kRunTables) * std::size_t(links * kLane.extent()));
  for (RunTable EngineState::*table : kRunTables)
    for (int link = kLink.lo; link <= links; ++link)
      for (int lane = kLane.lo; lane <= kLane.hi; ++lane)
        values.push_back((st.*table)(link, lane, run));
  return values;
}

void putRunSlice(EngineState &st, int run, int links, const std::vector<float> &values) {
  auto next = values.begin();
  for (RunTable EngineState::*table : kRunTables)
    for (int link = kLink.lo; link <= links; ++link)
      for (int lane = kLane.lo; lane <= kLane.hi; ++lane)
        (st.*table)(link, lane, run) = *next++;
}

// What a run leaves: its output and report tables.
struct RunRecord {
  bool finished = false;
  bool stopped = false; // ended by an input error (status) or a fault
  int status = 0;
  std::exception_ptr fault;
  std::string console, report;
  int links = 0; // the report tables cover links 1..links
  std::vector<float> tables;
};

class RunPool final : public RunExchange {
public:
  RunPool(EngineState &lead, const std::function<void(EngineState &)> &prepare)
      : lead_(lead), prepare_(prepare), records_(std::size_t(lead.NCASEX)),
        lastNeeded_(lead.NCASEX) {}

  int run(int threads) {
    std::vector<std::jthread> workers;
    for (int t = 1; t < threads; ++t)
      workers.emplace_back([this] { work(); });
    work(); // the lead's thread takes runs too: one thread less to start, none idle
    int status = 0;
    std::exception_ptr fault;
    for (int k = 1; k <= lead_.NCASEX; ++k) {
      RunRecord &r = awaitFinished(k);
      lead_.console << r.console << std::flush;
      lead_.report << r.report;
      r.console.clear();
      r.report.clear();
      if (r.stopped) {
        status = r.status;
        fault = r.fault;
        break;
      }
    }
    workers.clear(); // joins: the runs after a stop end at their next step
    if (fault)
      std::rethrow_exception(fault);
    return status;
  }

  void gatherReports(EngineState &st) override {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      for (int k = 1; k < st.ICASE; ++k)
        if (!record(k).finished)
          return false;
      return true;
    });
    checkpoint(st);
    for (int k = 1; k < st.ICASE; ++k)
      putRunSlice(st, k, record(k).links, record(k).tables);
  }

  void checkpoint(const EngineState &st) override {
    if (st.ICASE > lastNeeded_.load(std::memory_order_relaxed))
      throw RunDropped{};
  }

private:
  RunRecord &record(int run) { return records_[std::size_t(run - 1)]; }

  RunRecord &awaitFinished(int run) {
    std::unique_lock lock(mutex_);
    RunRecord &r = record(run);
    changed_.wait(lock, [&] { return r.finished; });
    return r;
  }

  // One thread: a state of its own, and the runs in their order, each taken when the thread is
  // free. A run waits only for runs before it, which other threads have taken already. The
  // state goes with the thread, so that the states are freed at once, not one after another.
  void work() {
    std::ostringstream console, report;
    auto state = makeEngineState(console, report);
    EngineState &st = *state;
    st.deck = lead_.deck;
    st.exchange = this;
    if (prepare_)
      prepare_(st);
    startExecution(st); // the lead has written its lines and passed its checks
    for (int k = nextRun_++; k <= lastNeeded_; k = nextRun_++) {
      console.str({});
      report.str({});
      RunRecord outcome;
      try {
        makeRun(st, k);
        outcome.links = st.linkMark();
        outcome.tables = runSlice(st, k, outcome.links);
      } catch (const EngineStop &stop) {
        outcome.stopped = true;
        outcome.status = stop.status;
      } catch (const RunDropped &) {
      } catch (...) {
        outcome.stopped = true;
        outcome.fault = std::current_exception();
      }
      outcome.console = console.str();
      outcome.report = report.str();
      finish(k, std::move(outcome));
    }
  }

  static void makeRun(EngineState &st, int k) {
    st.ICASE = k;
    // Every run that ends normally has written its report, the legend with the first.
    st.LEGFLG = k > 1 ? 1 : 0;
    runCase(st);
  }

  void finish(int k, RunRecord outcome) {
    std::lock_guard lock(mutex_);
    RunRecord &r = record(k);
    outcome.finished = true;
    if (outcome.stopped && k < lastNeeded_)
      lastNeeded_ = k;
    r = std::move(outcome);
    changed_.notify_all();
  }

  EngineState &lead_;
  const std::function<void(EngineState &)> &prepare_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<RunRecord> records_;
  std::atomic<int> nextRun_{1};
  std::atomic<int> lastNeeded_; // runs after it are dropped
};

} // namespace

int runAtOnce(EngineState &lead, int threads, const std::function<void(EngineState &)> &prepare) {
  RunPool pool(lead, prepare);
  return pool.run(threads);
}

} // namespace drovik
