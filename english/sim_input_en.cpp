/*
 * Turns the English template into the engine input one line at a time. MakeCardRules makes a rules
 * object for the case, and its apply sorts each line by card type and link. A line is then copied,
 * replaced one for one by a card built from the window's values, or replaced as a whole group at
 * the group's first card with the later cards dropped. The object keeps its written-once flags
 * across calls and holds the values by reference, so each template pass needs its own object and
 * the values must outlive it.
 */
#include "english/sim_input_en.h"

#include "control/card_reader.h"

namespace english {

using analysis::SimCase;
using analysis::SimInputValues;
using analysis::TemplateCard;

namespace {

constexpr std::size_t kKeptColumns = drovik::kFieldStart[6]; // columns 1 to 29, up to D7

class EnglishCardRules : public analysis::CardRules {
public:
  EnglishCardRules(SimCase simCase, const SimInputValues &values) : case_(simCase), v_(values) {}

  void apply(const std::string &line, std::vector<std::string> &out) override {
    const TemplateCard c = analysis::identifyCard(line);
    if (case_ == SimCase::Isolated)
      isolated(line, c, out);
    else
      affected(line, c, out);
  }

private:
  void isolated(const std::string &line, const TemplateCard &c, std::vector<std::string> &out) {
    const long long link = c.second;
    // Links 5 and 7 carry the segment in this case, so their length cards (17) and turning cards
    // (25) are rebuilt.
    const bool segment = link == 5 || link == 7;
    switch (c.type) {
    case 17:
      return out.push_back(segment ? analysis::withSegmentLength(line, v_.segmentLength) : line);
    case 23:
      // Width cards (23) of links above 4 get W90.
      return out.push_back(link > 4 ? withLaneSevenWidth(line, v_.w90) : line);
    case 25:
      return out.push_back(segment ? analysis::turningCard(static_cast<int>(link), v_) : line);
    // Every grade card (30) and plan card (51) is replaced, one card for each card.
    case 30:
      return out.push_back(analysis::gradeCard(v_));
    case 51:
      return out.push_back(analysis::isolatedPlanCard(v_));
    case 52:
      // The first phase card (52) writes all the phase cards and later ones are dropped, so the
      // phases appear once whatever the template holds.
      if (!phasesWritten_)
        analysis::isolatedPhaseCards(v_, out);
      phasesWritten_ = true;
      return;
    case 60:
      // Demand cards (60) are never copied; c.second holds their period.
      return demand(c.second, out);
    default:
      return out.push_back(line);
    }
  }

  // Each period's four cards once, at its first card: a template with several cards of a period
  // must not multiply the demand. Period 1 carries 80 % of the demand, period 2 all of it.
  void demand(long long period, std::vector<std::string> &out) {
    // A card of any other period is dropped without output.
    if (period != 1 && period != 2)
      return;
    const int p = static_cast<int>(period);
    if (demandWritten_[p - 1])
      return;
    demandWritten_[p - 1] = true;
    const int flow = p == 1 ? v_.reducedDemand : v_.demand;
    // Cards 50 and 52 are written empty, and cards 51 and 53 carry the flow.
    out.push_back(analysis::emptyDemandCard(p, 50));
    out.push_back(analysis::demandCard(p, 51, flow));
    out.push_back(analysis::emptyDemandCard(p, 52));
    out.push_back(analysis::demandCard(p, 53, flow));
  }

  void affected(const std::string &line, const TemplateCard &c, std::vector<std::string> &out) {
    const long long link = c.second;
    switch (c.type) {
    case 17:
      // Here the segment is links 5, 6, 8 and 9, and width cards of links 5 to 10 get W90.
      return out.push_back(link == 5 || link == 6 || link == 8 || link == 9
                               ? analysis::withSegmentLength(line, v_.segmentLength)
                               : line);
    case 23:
      return out.push_back(link >= 5 && link <= 10 ? withLaneSevenWidth(line, v_.w90) : line);
    case 51:
      // Plans and phases are each written once, at their first card; every other card, demand,
      // turning and grade included, stays as in the template.
      if (!plansWritten_)
        analysis::affectedPlanCards(v_, out);
      plansWritten_ = true;
      return;
    case 52:
      if (!phasesWritten_)
        analysis::affectedPhaseCards(v_, out);
      phasesWritten_ = true;
      return;
    default:
      return out.push_back(line);
    }
  }

  SimCase case_;
  const SimInputValues &v_;
  bool phasesWritten_ = false;
  bool plansWritten_ = false;
  bool demandWritten_[2] = {false, false};
};

} // namespace

std::string withLaneSevenWidth(const std::string &line, int w90) {
  // A shorter line is padded, so 20 characters get 9 blanks, and W90 follows as decimal text; 35
  // fills columns 30 and 31.
  std::string card = line.substr(0, kKeptColumns);
  card.resize(kKeptColumns, ' ');
  return card + std::to_string(w90);
}

// Each call makes a fresh object, so its written-once flags start false.
std::unique_ptr<analysis::CardRules> MakeCardRules(SimCase simCase, const SimInputValues &values) {
  return std::make_unique<EnglishCardRules>(simCase, values);
}

} // namespace english
