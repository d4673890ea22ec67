// A bus line over three links of the two-intersection corridor (data/motor2.txt): a berth stop
// on the first link, a curb stop on the second and a zone stop on the third. Watched at every
// step: each bus serves each of its stops for a dwell drawn around the line's mean, and no bus
// gets past a bus dwelling at the curb stop, where there is no passing.
#include "test_whole_runs_decks.h"

#include <map>
#include <set>

namespace drovik::testing {
namespace {

constexpr int kBerthLink = 5, kCurbLink = 6, kZoneLink = 7;
constexpr float kMeanDwell[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 15.0f, 10.0f};

// Line 1 from node 51 over links 5, 6 and 7, a bus every 60 s, with mixed traffic from node 51.
Lines busCorridor(int runs, int period1, int period2) {
  std::vector<Edit> edits = {
      {Edit::before, {15, 1}, card({6, 1, 51})},
      {Edit::before, {15, 1}, card({7, 1, 1, 3600, 60})},
      {Edit::before, {15, 1}, card({8, 1, 5, 6, 7})},
      {Edit::replace, {19, 5}, card({19, 5, 1, 0, 0, 1})},
      {Edit::replace, {19, 6}, card({19, 6, 1, 0, 0, 1})},
      {Edit::replace, {19, 7}, card({19, 7, 1, 0, 0, 1})},
      {Edit::before, {23, 1}, card({20, kBerthLink, 1, 2, 0, 200})},
      {Edit::before, {23, 1}, card({20, kCurbLink, 1, 2, 1, 300})},
      {Edit::before, {23, 1}, card({20, kZoneLink, 1, 0, 0, 300})},
  };
  for (int link : {kBerthLink, kCurbLink, kZoneLink}) {
    edits.push_back({Edit::before, {23, 1}, card({21, link, 1, 1})});
    edits.push_back({Edit::before, {23, 1}, card({22, link, 1, int(kMeanDwell[link])})});
  }
  for (int period : {1, 2})
    edits.push_back({Edit::replace, {60, period, 51}, card({60, period, 51, 900, 60, 35})});
  return edited(withRuns(arterialDeck(), runs, period1, period2), edits);
}

// What the buses do, step by step.
class BusWatch {
public:
  void operator()(const EngineState &st) {
    if (st.ICASE != run_) {
      run_ = st.ICASE;
      where_.clear();
    }
    std::map<int, Sighting> now;
    for (int link : {kBerthLink, kCurbLink, kZoneLink}) {
      for (int lane = 1; lane <= 9; ++lane)
        for (int s = 1; s <= st.VEHCOD(link, lane, 0); ++s)
          if (pack::vehicleKind(st.VEHCOD(link, lane, s)) == 4)
            now[st.IVID(link, lane, s)] = {link, lane, st.IVPOS(link, lane, s),
                                           pack::dwellLeft(st.IVTIM(link, lane, s)) > 0, false};
      for (int b = 1; b <= 5; ++b)
        if (st.BRCOD(link, 1, b) != 0) {
          const int id = st.BRID(link, 1, b);
          now[id] = {link, 0, st.BRPOS(link, 1, b), true, true};
          berthDraws_.try_emplace({run_, id, link}, st.BRDWL(link, 1, b));
        }
    }
    checkCurbOrder(st, now);
    for (const auto &[id, seen] : now)
      if (seen.dwelling) {
        ++dwellSteps_[{run_, id, seen.link}];
        served_[{run_, id}].insert(seen.link);
      }
    for (const auto &[id, seen] : where_)
      if (seen.link == kZoneLink && !now.count(id))
        finished_.insert({run_, id});
    where_ = now;
  }

  struct Sighting {
    int link = 0, lane = 0, pos = 0;
    bool dwelling = false, berthed = false;
  };

  // A bus behind a bus dwelling at the curb stop stays behind it while it dwells.
  void checkCurbOrder(const EngineState &st, const std::map<int, Sighting> &now) {
    for (const auto &[d, before] : where_) {
      if (before.link != kCurbLink || !before.dwelling || !now.count(d) || !now.at(d).dwelling)
        continue;
      for (const auto &[b, behind] : where_) {
        if (b == d || behind.link != kCurbLink || behind.lane != before.lane ||
            behind.pos >= before.pos || !now.count(b) || now.at(b).link != kCurbLink)
          continue;
        if (now.at(b).pos > now.at(d).pos)
          overtakes_.push_back("run " + std::to_string(st.ICASE) + " ISIM " +
                               std::to_string(st.ISIM) + ": bus " + std::to_string(b) +
                               " passed bus " + std::to_string(d));
      }
    }
  }

  int run_ = -1;
  std::map<int, Sighting> where_;
  std::map<std::tuple<int, int, int>, int> dwellSteps_; // (run, bus, link) -> steps dwelling
  std::map<std::tuple<int, int, int>, int> berthDraws_; // (run, bus, link) -> dwell drawn
  std::map<std::pair<int, int>, std::set<int>> served_; // (run, bus) -> links served
  std::set<std::pair<int, int>> finished_;              // (run, bus) left the third link
  std::vector<std::string> overtakes_;
};

TEST(BusCorridor, EveryBusServesEachStopForADrawnDwellAndNoneGetsPastTheCurbStop) {
  const int runs = 2, period1 = 600, period2 = 600;
  BusWatch watch;
  const EngineRun run = runDeck(text(busCorridor(runs, period1, period2)), [&](EngineState &st) {
    auto observer = st.afterStep;
    st.afterStep = [observer, &watch](const EngineState &s) {
      observer(s);
      watch(s);
    };
  });
  expectCompleteExecution(run, runs, stepsPerRun(period1, period2));
  ASSERT_GE(watch.finished_.size(), 20u) << "too few buses went the whole way";
  for (const auto &key : watch.finished_) {
    const std::set<int> all = {kBerthLink, kCurbLink, kZoneLink};
    EXPECT_EQ(watch.served_[key], all) << "run " << key.first << " bus " << key.second;
  }
  for (const auto &[key, steps] : watch.dwellSteps_) {
    const int link = std::get<2>(key);
    if (link == kBerthLink) {
      EXPECT_GE(steps, 3) << "bus " << std::get<1>(key); // the draw and the second of leaving
    } else {
      EXPECT_GE(steps, 2) << "bus " << std::get<1>(key) << " link " << link;
      EXPECT_LE(steps, int(3.0f * kMeanDwell[link])) << "bus " << std::get<1>(key);
    }
  }
  std::set<int> draws;
  for (const auto &[key, w] : watch.berthDraws_) {
    EXPECT_GE(w, 2);
    EXPECT_LE(w, int(3.0f * kMeanDwell[kBerthLink]));
    draws.insert(w);
  }
  EXPECT_GE(draws.size(), 5u) << "the dwells are drawn, not fixed";
  EXPECT_TRUE(watch.overtakes_.empty()) << watch.overtakes_.front();
}

} // namespace
} // namespace drovik::testing
