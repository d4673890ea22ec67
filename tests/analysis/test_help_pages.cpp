// Every help topic a window opens has its page in both languages, the pages link only to pages
// that ship, and what a page states of an input's range agrees with the rule of that input in
// the page's edition.
#include "analysis/help_topics.h"
#include "analysis/input_rules.h"
#include "analysis/phase_grid.h"
#include "english/input_rules_en.h"
#include "planning/planning_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace analysis {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rule table of one window as an edition has it; the names are those of the pages'
// data-window attributes.
struct WindowRules {
  std::string name;
  std::span<const InputRule> rules;
  std::set<int> otherTopics; // topics the window opens without an input rule
};

// An edition: the language of its pages and the rules they describe.
struct EditionRules {
  std::string language;
  std::vector<WindowRules> windows;
  Q60Rule q60;
};

std::vector<EditionRules> Editions() {
  auto windowsOf = [](InputRuleSet analysisRules, int gridTopic) {
    return std::vector<WindowRules>{
        {"operational", analysisRules(AnalysisWindow::Operational), {gridTopic, kBasicDataHelpId}},
        {"design", analysisRules(AnalysisWindow::PlanningDesign), {gridTopic, kBasicDataHelpId}},
        {"planning", planning::PlanningInputRules(), {planning::kLevelHelp, kBasicDataHelpId}},
    };
  };
  return {
      {"zh", windowsOf(InputRules, kGridHelpId), Q60FromDailyTraffic},
      {"en", windowsOf(english::InputRules, english::kGridHelpId), english::Q60FromDailyTraffic}};
}

fs::path PageOf(const std::string &language, int topic) {
  return fs::path(DATA_DIR) / "help" / language / ("topic-" + std::to_string(topic) + ".html");
}

// The topics the windows of an edition open, each from the window's own table.
std::set<int> TopicsInUse(const EditionRules &edition) {
  std::set<int> topics;
  for (const WindowRules &window : edition.windows) {
    topics.insert(window.otherTopics.begin(), window.otherTopics.end());
    for (const InputRule &rule : window.rules)
      topics.insert(rule.helpId);
  }
  return topics;
}

TEST(HelpPages, EveryTopicInUseHasItsPageInBothLanguages) {
  std::set<int> topics;
  for (const EditionRules &edition : Editions()) {
    const std::set<int> own = TopicsInUse(edition);
    EXPECT_TRUE(own.contains(planning::kLevelHelp)) << "the planning window's topics";
    topics.insert(own.begin(), own.end());
  }
  EXPECT_FALSE(topics.contains(0)) << "an input without a help topic";
  for (const EditionRules &edition : Editions())
    for (int topic : topics)
      EXPECT_TRUE(fs::is_regular_file(PageOf(edition.language, topic)))
          << PageOf(edition.language, topic);
}

TEST(HelpPages, ContentsAndIndexLinkOnlyToShippedPages) {
  const std::regex link(R"re(href="([^"]+)")re");
  for (const EditionRules &edition : Editions()) {
    const fs::path folder = fs::path(DATA_DIR) / "help" / edition.language;
    std::set<std::string> linkedTopics;
    for (const auto &entry : fs::directory_iterator(folder)) {
      const std::string page = Read(entry.path());
      EXPECT_NE(page.find(R"(<meta charset="utf-8">)"), std::string::npos) << entry.path();
      for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) {
        const std::string target = (*it)[1];
        EXPECT_TRUE(fs::is_regular_file(folder / target)) << entry.path() << " -> " << target;
        if (entry.path().filename() == "index.html")
          linkedTopics.insert(target);
      }
    }
    for (const auto &entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("topic-")) {
        EXPECT_TRUE(linkedTopics.contains(name)) << entry.path() << " is not in the contents";
      }
    }
  }
}

// A statement of a page: <span class="range|reset|recommended|rounding" data-edit="edits"
// data-window="windows">text</span>.
struct Statement {
  int topic;
  std::string kind, text;
  std::vector<std::string> edits, windows;
};

std::vector<std::string> Words(const std::string &text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::vector<Statement> Statements(const std::string &language) {
  const std::regex span(
      R"re(<span class="(range|reset|recommended|rounding)"([^>]*)>([^<]*)</span>)re");
  const std::regex edits(R"re(data-edit="([^"]*)")re"), windows(R"re(data-window="([^"]*)")re");
  std::vector<Statement> statements;
  for (const auto &entry : fs::directory_iterator(fs::path(DATA_DIR) / "help" / language)) {
    const std::string name = entry.path().stem().string();
    if (!name.starts_with("topic-"))
      continue;
    const std::string page = Read(entry.path());
    for (std::sregex_iterator it(page.begin(), page.end(), span), end; it != end; ++it) {
      Statement s{std::stoi(name.substr(6)), (*it)[1], (*it)[3], {}, {}};
      const std::string attributes = (*it)[2];
      std::smatch m;
      if (std::regex_search(attributes, m, edits))
        s.edits = Words(m[1]);
      if (std::regex_search(attributes, m, windows))
        s.windows = Words(m[1]);
      statements.push_back(s);
    }
  }
  return statements;
}

// A number as a page writes it, and the count of its decimals.
struct Stated {
  double value;
  int decimals;
};

std::vector<Stated> Numbers(const std::string &text) {
  const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
  std::vector<Stated> numbers;
  for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
    const std::string s = it->str();
    double value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    numbers.push_back({value, (*it)[1].matched ? static_cast<int>((*it)[1].length()) - 1 : 0});
  }
  return numbers;
}

double Number(const char *text) {
  double value = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), value);
  return value;
}

// A bound of the rule as a text with `decimals` decimals can reach it: the lowest such text at
// or above the rule's minimum, the highest at or below its maximum.
double Reachable(double bound, int decimals, bool lower) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::round(bound * scale * 1e6) / 1e6;
  return (lower ? std::ceil(scaled) : std::floor(scaled)) / scale;
}

// The stated range "low to high" (or "low ～ high") as a rule's bounds give it.
void ExpectRange(const Statement &s, double min, double max, const std::string &where) {
  const std::vector<Stated> n = Numbers(s.text);
  ASSERT_EQ(n.size(), 2u) << where << ": " << s.text;
  EXPECT_DOUBLE_EQ(n[0].value, Reachable(min, n[0].decimals, true)) << where << ": " << s.text;
  EXPECT_DOUBLE_EQ(n[1].value, Reachable(max, n[1].decimals, false)) << where << ": " << s.text;
}

void ExpectStatement(const Statement &s, const InputRule &rule, const std::string &where) {
  EXPECT_EQ(rule.helpId, s.topic) << where << " is stated on a page its F1 does not open";
  if (s.kind == "range") {
    ExpectRange(s, Number(rule.min), Number(rule.max), where);
  } else if (s.kind == "reset") {
    EXPECT_EQ(s.text, rule.resetText) << where;
  } else if (s.kind == "recommended") {
    ASSERT_TRUE(rule.recommended) << where << " has no recommended range";
    const double scale = rule.upDown.scale;
    ExpectRange(s, std::max(rule.recommended->low / scale, Number(rule.min)),
                std::min(rule.recommended->high / scale, Number(rule.max)), where);
  }
}

// Q60 of ADT 12345, K 0.09 and D 0.55 (611.0775) as a page's wording of the rounding gives it.
std::string StatedQ60(const std::string &wording) {
  if (wording == "rounded up to the next whole number" || wording == "無條件進位")
    return "612";
  if (wording == "rounded half up" || wording == "四捨五入")
    return "611";
  return "unknown wording: " + wording;
}

// Each stated range, reset value, recommended range and rounding is that of the rule of the
// page's own edition, on the page that the input's F1 opens.
TEST(HelpPages, StatedRangesAreThoseOfTheEditionsRules) {
  for (const EditionRules &edition : Editions()) {
    std::set<std::string> stated; // "kind edit window"
    for (const Statement &s : Statements(edition.language)) {
      const std::string page = edition.language + "/topic-" + std::to_string(s.topic);
      if (s.kind == "rounding") {
        EXPECT_EQ(StatedQ60(s.text), edition.q60("12345", "0.09", "0.55").text) << page;
        stated.insert("rounding");
        continue;
      }
      EXPECT_FALSE(s.edits.empty() || s.windows.empty()) << page << ": " << s.text;
      for (const std::string &windowName : s.windows) {
        const auto window =
            std::find_if(edition.windows.begin(), edition.windows.end(),
                         [&](const WindowRules &w) { return w.name == windowName; });
        ASSERT_NE(window, edition.windows.end()) << page << ": no window " << windowName;
        for (const std::string &edit : s.edits) {
          const std::string where = page + " " + s.kind + " of " + edit + " in " + windowName;
          const InputRule *rule = FindInputRule(window->rules, edit);
          ASSERT_NE(rule, nullptr) << where;
          ExpectStatement(s, *rule, where);
          stated.insert(s.kind + " " + edit + " " + windowName);
        }
      }
    }
    // What the pages must state at least.
    for (const char *required :
         {"range edt_uptimedif operational", "range edt_downtimedif operational",
          "reset edt_uptimedif operational", "range edt_uptimedif design",
          "range edt_downtimedif design", "range edt_D design", "recommended edt_D design",
          "range edt_D planning", "recommended edt_D planning", "range edt_phf operational",
          "recommended edt_phf design", "range edt_phf planning", "rounding"})
      EXPECT_TRUE(stated.contains(required)) << edition.language << " states no " << required;
  }
}

} // namespace
} // namespace analysis
