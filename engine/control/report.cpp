#include "control/report.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "control/report_lines.h"
#include "control/run_exchange.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string_view>

namespace drovik {

namespace {

namespace lines = report_lines;

constexpr int kNotStarted = -999999;
constexpr int kReportedLanes = 8; // lane 9, the holding lane, is never reported
constexpr int kMotorcycleLane = 7;

// Units of the report: ft/s per mph, km/h per mph, ft per m, ft/s per km/h (chain times).
constexpr double kFpsPerMph = 1.47_f;
constexpr double kKmhPerMph = 1.6_f;
constexpr double kFeetPerMetre = 3.28_f;
constexpr double kFpsPerKmh = 0.911_f;
// The motorcycle lane's free-flow speed: the link's own below 50 km/h, at most 1.9 mph less
// from 50 km/h, and never above 36.3 mph.
constexpr double kMotorcycleCapMph = 36.3_f;
constexpr double kMotorcycleReductionMph = 1.9_f;

// The legend's lines: a formatted line's leading 2X or a free-format line's blank, then the
// text as the format gives it.
struct LegendLine {
  std::string_view lead, text;
};
constexpr std::string_view kX2 = "  ", kFree = " ";
constexpr LegendLine kLegend[] = {
    {"", ""},
    {kX2, " Flow = departure rate from link, vph"},
    {kX2, " Average Total delay, in s/vehicle = average of"},
    {kX2, "  Link travel time minus Free-flow travel time"},
    {kFree, ""},
    {kX2, "  LOS1 = level of service based on stopped delay"},
    {"", ""},
    {kFree, "         LOS=A   stopped delays <= 15 s/veh"},
    {kFree, "         LOS=B       >15 and    <= 30      "},
    {kFree, "         LOS=C       >30 and    <= 45      "},
    {kFree, "         LOS=D       >45 and    <= 60      "},
    {kFree, "         LOS=E       >60 and    <= 80      "},
    {kFree, "         LOS=F       >80                   "},
    {kFree, ""},
    {kFree, ""},
    {kX2, "  LOS2 = level of service based on Free-Flow Speed"},
    {kX2, "         minus Mean Speed"},
    {"", ""},
    {kFree, "         LOS=A   Difference <= 20 s/veh"},
    {kFree, "         LOS=B              >20 and    <= 25"},
    {kFree, "         LOS=C              >25 and    <= 30      "},
    {kFree, "         LOS=D              >30 and    <= 35      "},
    {kFree, "         LOS=E              >35 and    <= 40      "},
    {kFree, "         LOS=F              >40                   "},
    {kFree, ""},
};

constexpr std::string_view kHeaderIndent = "       ";
constexpr std::string_view kHeader1 =
    "                 Stopped       Total  Queue  Mean   Free-Flow";
constexpr std::string_view kHeader2 = "           Flow   Delay        Delay  Length Speed    Speed";
constexpr std::string_view kRunTitle = "****CASE=";
constexpr std::string_view kRunChainTitle = "****IDs of Links in Chain =";
constexpr std::string_view kRunChainCheck = "CHECK=";

// One line of the report, built in place so that writing the report allocates nothing. Text
// beyond the capacity is dropped (no line of the report comes near it).
class Line {
public:
  Line &text(std::string_view s) {
    const std::size_t n = std::min(s.size(), sizeof buf_ - size_);
    s.copy(buf_ + size_, n);
    size_ += n;
    return *this;
  }
  Line &blanks(int n) {
    while (n-- > 0)
      text(" ");
    return *this;
  }
  Line &integer(long long value, int width) { return text(fmtI(value, width)); }
  Line &real(double value, int width) { return text(fmtF(value, width)); }
  Line &letter(char c) { return text(std::string_view(&c, 1)); }
  std::string_view view() const { return {buf_, size_}; }
  void clear() { size_ = 0; }

private:
  char buf_[200];
  std::size_t size_ = 0;
};

void put(EngineState &st, std::string_view line) {
  st.report.write(line.data(), std::streamsize(line.size()));
  st.report.put('\n');
}

// A free-format line: one blank, then the text and, when given, an integer.
void putFree(EngineState &st, std::string_view item) {
  put(st, Line().text(" ").text(item).view());
}
void putFree(EngineState &st, std::string_view item, int value) {
  put(st, Line().text(" ").text(item).integer(value, FreeLine::kFreeIntWidth).view());
}

void putHeader(EngineState &st) {
  put(st, Line().text(kHeaderIndent).text(kHeader1).view());
  put(st, Line().text(kHeaderIndent).text(kHeader2).view());
  if (st.IUNIT == 2)
    put(st, Line().text(kHeaderIndent).text(lines::kUnitHeader).view());
}

// The values of one lane as the report shows them; reals in report units.
struct LaneValues {
  float flow = 0, stoppedDelay = 0, totalDelay = 0, queue = 0, meanSpeed = 0;
};

float freeFlowKmh(const EngineState &st, int link, int lane) {
  return float(laneFreeFlowMph(st.IFFS(link), lane) * kKmhPerMph);
}

void putLaneRow(EngineState &st, int link, int lane, int flow, const LaneValues &v) {
  const float freeFlow = freeFlowKmh(st, link, lane);
  const float difference = float(double(freeFlow) - v.meanSpeed);
  Line row;
  row.blanks(4).integer(link, 6).integer(lane, 4).integer(flow, 8);
  row.real(v.stoppedDelay, 8).blanks(4).letter(delayLevel(v.stoppedDelay));
  row.real(v.totalDelay, 7).real(v.queue, 8).real(v.meanSpeed, 7).real(freeFlow, 7);
  row.blanks(4).letter(speedLevel(difference));
  put(st, row.view());
}

bool laneReported(const EngineState &st, int link, int lane) {
  const int start = st.LUSTRT(link, lane);
  return st.NDEP(link, lane) > 0 && start != kNotStarted && std::abs(start) <= st.IRPT;
}

// The run's values of a reported lane; SDMEAN and FLOWL take the reported values.
LaneValues runValues(EngineState &st, int k, int lane) {
  const double ndep = st.NDEP(k, lane);
  double stopped = double(st.STOPD(k, lane)) + st.STOPDB(k, lane);
  double total = double(st.TDELAY(k, lane)) + st.TDELB(k, lane);
  if (lane == st.LSPEC(k)) {
    stopped += st.XDELS(k);
    total += st.XDEL(k);
  }
  if (st.NDEP4(k, lane) < 1)
    st.FLOWL(k, lane) = 0.0f;
  LaneValues v;
  v.stoppedDelay = st.SDMEAN(k, lane) = float(stopped / ndep);
  v.totalDelay = float(total / ndep);
  v.queue = float(std::max(0.0f, st.QUEUE(k, lane)) / kFeetPerMetre);
  v.meanSpeed = float(st.MSPEED(k, lane) / kFpsPerMph * kKmhPerMph);
  v.flow = st.FLOWL(k, lane);
  return v;
}

void putRunRows(EngineState &st) {
  const int c = st.ICASE;
  for (int k = 1; k <= st.NLINK; ++k)
    for (int lane = 1; lane <= kReportedLanes; ++lane) {
      if (!laneReported(st, k, lane))
        continue;
      const LaneValues v = runValues(st, k, lane);
      putLaneRow(st, k, lane, truncInt(v.flow), v);
      st.FLOWR(k, lane, c) = v.flow;
      st.SDR(k, lane, c) = v.stoppedDelay;
      st.TDR(k, lane, c) = v.totalDelay;
      st.QR(k, lane, c) = v.queue;
      st.SPDR(k, lane, c) = v.meanSpeed;
    }
}

// --- Link chains ----------------------------------------------------------------------------

struct ChainSums {
  int length = 0;              // ft
  float travel = 0.0f;         // flow-weighted travel time over the links, s
  float freeFlowTravel = 0.0f; // the same at the free-flow speeds, s
  bool defined = true;         // false when an entry has no lane with flow
};

// Time to cover `length` ft at `speed` ft/s; a standing lane never gets there.
double travelTime(int length, double speed) {
  return speed > 0.0 ? length / speed : std::numeric_limits<double>::infinity();
}

// Speed in km/h over `length` ft covered in `time` s (0 when the time is infinite).
float chainSpeed(int length, float time) {
  return float(double(length) / time / kFpsPerMph * kKmhPerMph);
}

int chainEntries(const EngineState &st, int c) {
  return std::clamp(st.NCHLNK(c), 0, kChainEntry.hi);
}

// Sums of chain c over its entries. `lane(link, lane)` gives the flow (veh/h) and the mean speed
// (km/h) of a lane; lanes without flow take no part.
template <class LaneFlowSpeed>
ChainSums chainSums(const EngineState &st, int c, LaneFlowSpeed lane) {
  ChainSums sums;
  for (int e = 1; e <= chainEntries(st, c); ++e) {
    const int entry = st.CHAIN(c, e);
    const int g = pack::chainLink(entry);
    const bool exists = g >= 1 && g <= st.NLINK;
    const int length = exists ? pack::linkLength(st.LGEO2(g)) : 0;
    float w = 0.0f, t = 0.0f, u = 0.0f;
    bool anyLane = false;
    for (int k = 1; k <= 4; ++k) {
      const int d = pack::chainLaneDigit(entry, k);
      if (d == 0)
        continue;
      anyLane = true;
      if (!exists)
        continue;
      const auto [flow, speed] = lane(g, d);
      if (!(flow > 0.0f))
        continue;
      const double freeFlow = laneFreeFlowMph(st.IFFS(g), d) * kFpsPerMph;
      w = float(double(w) + flow);
      t = float(t + travelTime(length, speed * kFpsPerKmh) * flow);
      u = float(u + travelTime(length, freeFlow) * flow);
    }
    if (anyLane)
      sums.length += length;
    if (!(w > 0.0f)) {
      sums.defined = false;
      continue;
    }
    sums.travel = float(sums.travel + double(t) / w);
    sums.freeFlowTravel = float(sums.freeFlowTravel + double(u) / w);
  }
  return sums;
}

void putChainIds(EngineState &st, int c) {
  const int n = chainEntries(st, c);
  Line line;
  for (int e = 1; e <= n; ++e) {
    line.integer(pack::chainLink(st.CHAIN(c, e)), lines::kChainIdWidth);
    if (e % lines::kChainIdsPerLine == 0 || e == n) {
      put(st, line.view());
      line.clear();
    }
  }
}

struct ChainSpeeds {
  bool shown = false;
  float travel = 0.0f, freeFlow = 0.0f; // km/h
};

ChainSpeeds putChainSpeeds(EngineState &st, const ChainSums &sums) {
  ChainSpeeds s;
  if (!sums.defined || !(sums.travel > 0.0f))
    return s;
  s.shown = true;
  s.travel = chainSpeed(sums.length, sums.travel);
  s.freeFlow = sums.freeFlowTravel > 0.0f ? chainSpeed(sums.length, sums.freeFlowTravel) : 0.0f;
  put(st, Line().text(lines::kAverageTravelSpeed).real(s.travel, 7).view());
  put(st, Line().text(lines::kAverageFreeFlowSpeed).real(s.freeFlow, 7).view());
  return s;
}

void putRunChains(EngineState &st) {
  const int run = st.ICASE;
  for (int c = kChain.lo; c <= kChain.hi; ++c) {
    if (st.NCHLNK(c) <= 0)
      continue;
    put(st, " ");
    putFree(st, kRunChainTitle, c);
    putFree(st, kRunChainCheck);
    const ChainSums sums = chainSums(st, c, [&st, run](int g, int d) {
      return std::pair{st.FLOWR(g, d, run), st.SPDR(g, d, run)};
    });
    putChainIds(st, c);
    putChainSpeeds(st, sums);
  }
}

// --- Summary over the runs ------------------------------------------------------------------

float runMean(const Table<float, kLink, kLane, kRun> &table, int k, int lane, int runs) {
  double sum = 0.0;
  for (int c = 1; c <= runs; ++c)
    sum += table(k, lane, c);
  return float(sum / runs);
}

// A row for every lane that had flow in any run; a run without a row for it counts as zeros.
void putSummaryRows(EngineState &st, int runs) {
  for (int k = 1; k <= st.NLINK; ++k)
    for (int lane = 1; lane <= kReportedLanes; ++lane) {
      bool flowed = false;
      for (int c = 1; c <= runs && !flowed; ++c)
        flowed = st.FLOWR(k, lane, c) > 0.0f;
      if (!flowed)
        continue;
      LaneValues v;
      v.flow = runMean(st.FLOWR, k, lane, runs);
      v.stoppedDelay = runMean(st.SDR, k, lane, runs);
      v.totalDelay = runMean(st.TDR, k, lane, runs);
      v.queue = runMean(st.QR, k, lane, runs);
      v.meanSpeed = runMean(st.SPDR, k, lane, runs);
      const int flow = roundInt(v.flow);
      putLaneRow(st, k, lane, flow, v);
      st.SUMFLW(k, lane) = float(flow);
      st.SUMSPD(k, lane) = v.meanSpeed;
    }
}

void putSummaryChains(EngineState &st) {
  for (int c = kChain.lo; c <= kChain.hi; ++c) {
    if (st.NCHLNK(c) <= 0)
      continue;
    put(st, " ");
    putFree(st, lines::kChainTitle);
    const ChainSums sums = chainSums(st, c, [&st](int g, int d) {
      return std::pair{st.SUMFLW(g, d), st.SUMSPD(g, d)};
    });
    putChainIds(st, c);
    const ChainSpeeds s = putChainSpeeds(st, sums);
    if (s.shown)
      put(st, Line()
                  .text(lines::kChainLevelOfService)
                  .blanks(2)
                  .letter(speedLevel(float(double(s.freeFlow) - s.travel)))
                  .view());
  }
}

void putSummary(EngineState &st) {
  const int runs = std::min(st.NCASEX, kRun.hi);
  putFree(st, " ");
  // The title and the sample-size item begin with a blank of their own.
  putFree(st, Line().text(" ").text(lines::kSummaryTitle).view());
  putFree(st, Line().text(" ").text(lines::kSampleSize).view(), runs);
  put(st, " ");
  putHeader(st);
  put(st, " ");
  putSummaryRows(st, runs);
  putSummaryChains(st);
}

char levelOf(float value, const float (&limits)[5]) {
  for (int k = 0; k < 5; ++k)
    if (value <= limits[k])
      return char('A' + k);
  return 'F';
}

} // namespace

char delayLevel(float stoppedDelay) {
  static constexpr float kLimits[5] = {15.0f, 30.0f, 45.0f, 60.0f, 80.0f};
  return levelOf(stoppedDelay, kLimits);
}

char speedLevel(float difference) {
  static constexpr float kLimits[5] = {20.0f, 25.0f, 30.0f, 35.0f, 40.0f};
  return levelOf(difference, kLimits);
}

float laneFreeFlowMph(int iffs, int lane) {
  if (lane != kMotorcycleLane)
    return float(iffs);
  const double kmh = iffs * kKmhPerMph;
  if (kmh < 50.0)
    return float(iffs);
  if (kmh < 60.0)
    return float(std::min(iffs - kMotorcycleReductionMph, kMotorcycleCapMph));
  return float(kMotorcycleCapMph);
}

void RPTOUT(EngineState &st) {
  if (st.ISIM != st.IRPT)
    return;
  if (st.LEGFLG == 0) {
    for (const LegendLine &line : kLegend)
      put(st, Line().text(line.lead).text(line.text).view());
    st.LEGFLG = 1;
  }
  put(st, " ");
  putFree(st, kRunTitle, st.ICASE);
  put(st, " ");
  putFree(st, " ");
  putHeader(st);
  put(st, " ");
  putRunRows(st);
  if (st.NCASEX == 1)
    putRunChains(st);
  if (st.ICASE == st.NCASEX && st.NCASEX >= 2) {
    if (st.exchange)
      st.exchange->gatherReports(st);
    putSummary(st);
  }
}

} // namespace drovik
