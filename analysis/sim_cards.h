#pragma once
// The pieces komb.txt is written from: a template line identified by its leading integers, the
// cards composed from the window's values, and the rule set that rewrites a template card by
// card. Each edition's writer is a rule set built from these helpers.

#include "analysis/sim_input_values.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace analysis {

// A template line as the writer identifies it: its leading integers read in free form; a line
// with no leading integer is data type 0.
struct TemplateCard {
  long long type = 0;
  long long second = 0; // the link, or the period of a demand card
  long long third = 0;  // the source node of a demand card
};

TemplateCard identifyCard(const std::string &line);

// The data type left-aligned in its four columns and each value left-aligned in its own field,
// the rest of the field blank. The checked window values always fit their fields.
std::string composedCard(std::initializer_list<int> values);

// A card written exactly by its fixed format; the checked values always fit its 49 columns.
template <typename... Args> std::string printCard(const char *pattern, Args... args) {
  char text[50];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

// The line with the segment length's digits from column 10, blanks after them up to column 14;
// the rest of the template line stays, so no digit of the template's length remains in the field.
std::string withSegmentLength(std::string line, int length);

// The turning-share card of a link: left, through and right shares of the window.
std::string turningCard(int link, const SimInputValues &values);

// The grade card of link 5: the window's grade from the segment's start to its end, at most 700 m.
std::string gradeCard(const SimInputValues &values);

// A demand card: the flow at a source node, all of it motorcycles.
std::string demandCard(int period, int node, int flow);

// The card of a source node that sends nothing in a period.
std::string emptyDemandCard(int period, int node);

// The signal plans of the affected case: node 1 upstream, node 2 downstream, with their offsets.
void affectedPlanCards(const SimInputValues &values, std::vector<std::string> &out);
// The plan of the isolated case: node 1 with the window's phase count.
std::string isolatedPlanCard(const SimInputValues &values);

// The phases of the isolated case (node 1, every phase with the same all-red) and of the affected
// case (node 1 upstream, then node 2 downstream, each phase with its own red).
void isolatedPhaseCards(const SimInputValues &values, std::vector<std::string> &out);
void affectedPhaseCards(const SimInputValues &values, std::vector<std::string> &out);

// Rewrites a template line by line: each template line gives none, one or more lines of komb.txt.
class CardRules {
public:
  virtual ~CardRules() = default;
  virtual void apply(const std::string &line, std::vector<std::string> &out) = 0;
};

// An edition's card rules for one case and one set of window values.
using MakeCardRules = std::unique_ptr<CardRules> (*)(SimCase, const SimInputValues &);

// The card rules of the Chinese edition, run by our engine drovik.
std::unique_ptr<CardRules> MakeEngineCardRules(SimCase simCase, const SimInputValues &values);

} // namespace analysis
