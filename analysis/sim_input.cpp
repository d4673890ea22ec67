/*
 * Writes the engine input file from a template deck. Each template line is read, identified by its
 * leading integers, and handed to a case-specific rule set that copies, rewrites, expands or drops
 * it. writeSimInput first checks the window's texts and then composes the whole deck in memory.
 * Only after that does it write through a temporary file, so a refused input or an over-long
 * template line leaves the existing komb.txt untouched. The rule set comes from
 * EngineFiles::makeCardRules and keeps once-only flags, so a fresh instance is made for every
 * composed deck. writeMessage turns each failure status into the window's text.
 */
#include "analysis/sim_input.h"

#include "control/card_reader.h"
#include "texts/messages.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <system_error>
#include <vector>

namespace analysis {
namespace {

// The cards of our engine: the analysed segment is link 5 (links 5 to 7 in the affected case),
// its demand enters at nodes 51 and 53 (51 and 54).
class EngineCardRules : public CardRules {
public:
  // Keeps a reference to the values, so they must outlive the rules; composeSimInput holds them
  // for the whole pass.
  EngineCardRules(SimCase simCase, const SimInputValues &values) : case_(simCase), v_(values) {}

  void apply(const std::string &line, std::vector<std::string> &out) override {
    const TemplateCard c = identifyCard(line);
    if (case_ == SimCase::Isolated)
      isolated(line, c, out);
    else
      affected(line, c, out);
  }

private:
  void isolated(const std::string &line, const TemplateCard &c, std::vector<std::string> &out) {
    const long long link = c.second;
    switch (c.type) {
    case 17:
      // Links 5 and 6 get the window's segment length; type-17 cards of other links are copied
      // unchanged.
      return out.push_back(link == 5 || link == 6 ? withSegmentLength(line, v_.segmentLength)
                                                  : line);
    case 23:
      // Lane cards of the analysed links are rebuilt whole from the lane width and w90, both in
      // 0.1 m.
      if (link == 5 || link == 6)
        return out.push_back(printCard("23  %d    %d   0    0    10    %d", static_cast<int>(link),
                                       v_.laneWidth, v_.w90));
      return out.push_back(line);
    case 25:
      return out.push_back(link == 5 ? turningCard(5, v_) : line);
    case 30:
      // Every type-30 line is replaced by the same grade card, whatever link it names.
      return out.push_back(gradeCard(v_));
    case 51:
      // Each type-51 line becomes the isolated plan card.
      return out.push_back(isolatedPlanCard(v_));
    case 52:
      // The first type-52 line expands into every phase card of node 1, and later type-52 lines
      // are dropped, so the phase count comes from the window and not from the template.
      if (!phasesWritten_)
        isolatedPhaseCards(v_, out);
      phasesWritten_ = true;
      return;
    case 60:
      return isolatedDemand(c.second, c.third, out);
    default:
      // Other types, including type 0 for lines without a leading integer, pass through unchanged.
      return out.push_back(line);
    }
  }

  // Period 1 carries 80 % of the demand, period 2 all of it, at the nodes of the analysed street.
  void isolatedDemand(long long period, long long node, std::vector<std::string> &out) const {
    // Demand cards of other periods are dropped, as are cards of nodes not listed below.
    if (period != 1 && period != 2)
      return;
    const int p = static_cast<int>(period);
    // Example: a demand of 1000 veh/h gives 800 in period 1 and 1000 in period 2.
    const int flow = p == 1 ? v_.reducedDemand : v_.demand;
    if (node == 50 || node == 52)
      out.push_back(emptyDemandCard(p, static_cast<int>(node)));
    else if (node == 51 || node == 53)
      out.push_back(demandCard(p, static_cast<int>(node), flow));
  }

  void affected(const std::string &line, const TemplateCard &c, std::vector<std::string> &out) {
    const long long link = c.second;
    switch (c.type) {
    case 17:
      return out.push_back(link >= 5 && link <= 7 ? withSegmentLength(line, v_.segmentLength)
                                                  : line);
    case 23:
      if (link >= 5 && link <= 7)
        return out.push_back(printCard("23  %d    %d   0    0    5    %d", static_cast<int>(link),
                                       v_.laneWidth, v_.w90));
      return out.push_back(line);
    case 25:
      return out.push_back(link == 5 || link == 6 ? turningCard(static_cast<int>(link), v_) : line);
    case 51:
      // The first type-51 line expands into the upstream and downstream plans, and later type-51
      // lines are dropped.
      if (!plansWritten_)
        affectedPlanCards(v_, out);
      plansWritten_ = true;
      return;
    case 52:
      if (!phasesWritten_)
        affectedPhaseCards(v_, out);
      phasesWritten_ = true;
      return;
    case 60:
      return affectedDemand(c.second, c.third, out);
    // There is no grade rule in this case, so type-30 lines reach this default and are copied as
    // they stand.
    default:
      return out.push_back(line);
    }
  }

  // Both periods carry the demand at node 51 and 80 % of it at node 54, over fixed cross flows.
  void affectedDemand(long long period, long long node, std::vector<std::string> &out) const {
    if (period != 1 && period != 2)
      return;
    const int p = static_cast<int>(period);
    // Nodes 51 and 54 carry the window's demand, the other source nodes get fixed flows that are
    // the same in both periods, and unlisted nodes are dropped.
    switch (node) {
    case 50:
      return out.push_back(printCard("60  %d    50   400  100  00   0", p));
    case 51:
      return out.push_back(demandCard(p, 51, v_.demand));
    case 52:
      return out.push_back(printCard("60  %d    52   400  100  00   0", p));
    case 53:
      return out.push_back(printCard("60  %d    53   200  100  00   0", p));
    case 54:
      return out.push_back(demandCard(p, 54, v_.reducedDemand));
    case 55:
      return out.push_back(printCard("60  %d    55   300  100  00   0", p));
    default:
      return;
    }
  }

  SimCase case_;
  const SimInputValues &v_;
  // Set after the first type-52 line so later ones expand to nothing; plansWritten_ does the same
  // for type-51 lines.
  bool phasesWritten_ = false;
  bool plansWritten_ = false;
};

// Writes to the path plus ".tmp" and renames it over the target only after the stream reports
// success, so the target is replaced only by a fully written file. On any failure the temporary
// file is removed and the target keeps its old content.
bool writeWhole(const std::filesystem::path &path, const std::string &text) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check flushes the buffer, so a write error that only shows on flush is
    // caught too.
    out.close();
    if (out.fail()) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  // std::filesystem::rename replaces an existing target file.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

} // namespace

std::unique_ptr<CardRules> MakeEngineCardRules(SimCase simCase, const SimInputValues &values) {
  return std::make_unique<EngineCardRules>(simCase, values);
}

bool ReadTemplateLine(std::istream &in, std::string &line) {
  line.clear();
  if (!std::getline(in, line))
    return false;
  // Handles CRLF templates; a CR anywhere else in the line is kept.
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return true;
}

std::string templateFileName(SimCase simCase) {
  return simCase == SimCase::Isolated ? "motor1.txt" : "motor2.txt";
}

ComposedInput composeSimInput(std::istream &templateDeck, SimCase simCase,
                              const SimInputValues &values, const EngineFiles &engine) {
  // A fresh rule set for each deck, so its once-only flags start cleared.
  const std::unique_ptr<CardRules> rules = engine.makeCardRules(simCase, values);
  std::vector<std::string> lines;
  std::string line;
  // Lines are numbered from 1 for the message. The first over-long line stops the pass and
  // discards everything composed so far.
  for (int number = 1; ReadTemplateLine(templateDeck, line); ++number) {
    if (line.size() > kMaxTemplateLine)
      return {{}, number};
    rules->apply(line, lines);
  }
  ComposedInput composed;
  for (const std::string &l : lines)
    composed.text += l + engine.lineEnd;
  return composed;
}

SimInputWrite writeSimInput(const std::filesystem::path &dataFolder, SimCase simCase,
                            const SimInputTexts &texts, const EngineFiles &engine) {
  using Status = SimInputWrite::Status;
  std::ifstream deck(dataFolder / templateFileName(simCase), std::ios::binary);
  // A directory with the template's name counts as a missing template. The template is checked
  // before the inputs, so a missing file is reported even when an input is also bad.
  if (!deck || std::filesystem::is_directory(dataFolder / templateFileName(simCase)))
    return {Status::TemplateMissing, 0, std::nullopt};
  // Every value is converted and checked before any line is composed, so a refused input writes
  // nothing.
  const SimInputConversion conversion = convertSimInputs(texts, simCase);
  if (conversion.refusal)
    return {Status::InputRefused, 0, conversion.refusal};
  const ComposedInput composed = composeSimInput(deck, simCase, conversion.values, engine);
  if (composed.tooLongLine != 0)
    return {Status::TemplateLineTooLong, composed.tooLongLine, std::nullopt};
  // The file is touched only after the whole deck is composed.
  if (!writeWhole(dataFolder / "komb.txt", composed.text))
    return {Status::CannotWrite, 0, std::nullopt};
  return {};
}

std::string writeMessage(const SimInputWrite &write, SimCase simCase) {
  const std::string name = templateFileName(simCase);
  switch (write.status) {
  case SimInputWrite::Status::Written:
    return "";
  case SimInputWrite::Status::TemplateMissing:
    return texts::Message("msg.TemplateMissing", {name});
  case SimInputWrite::Status::TemplateLineTooLong:
    return texts::Message("msg.TemplateLineTooLong",
                          {name, std::to_string(write.line), std::to_string(kMaxTemplateLine)});
  case SimInputWrite::Status::InputRefused:
    return refusalMessage(*write.refusal);
  case SimInputWrite::Status::CannotWrite:
    return texts::Message("msg.InputNotWritten");
  }
  // Reached only for a status value outside the enumerators.
  return "";
}

} // namespace analysis
