// Every help topic a window opens has its page in both languages, and the pages link only to
// pages that ship.
#include "analysis/help_topics.h"
#include "analysis/input_rules.h"
#include "analysis/phase_grid.h"
#include "english/input_rules_en.h"
#include "planning/planning_inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace analysis {
namespace {

namespace fs = std::filesystem;

const char *const kLanguages[] = {"zh", "en"};

std::string Read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The topic numbers of the windows' tables in both editions: the input rules of both analysis
// windows and of the planning window, the grid edits, the project description and the planning
// window's level of service.
std::set<int> TopicsInUse() {
  std::set<int> topics{kGridHelpId, english::kGridHelpId, kBasicDataHelpId, planning::kLevelHelp};
  for (AnalysisWindow window : {AnalysisWindow::Operational, AnalysisWindow::PlanningDesign})
    for (auto rules : {InputRules(window), english::InputRules(window)})
      for (const InputRule &rule : rules)
        topics.insert(rule.helpId);
  for (const InputRule &rule : planning::PlanningInputRules())
    topics.insert(rule.helpId);
  return topics;
}

TEST(HelpPages, EveryTopicInUseHasItsPageInBothLanguages) {
  const std::set<int> topics = TopicsInUse();
  EXPECT_FALSE(topics.contains(0)) << "an input without a help topic";
  for (const char *language : kLanguages)
    for (int topic : topics) {
      const fs::path page =
          fs::path(DATA_DIR) / "help" / language / ("topic-" + std::to_string(topic) + ".html");
      EXPECT_TRUE(fs::is_regular_file(page)) << page;
    }
}

TEST(HelpPages, ContentsAndIndexLinkOnlyToShippedPages) {
  const std::regex link(R"re(href="([^"]+)")re");
  for (const char *language : kLanguages) {
    const fs::path folder = fs::path(DATA_DIR) / "help" / language;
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

} // namespace
} // namespace analysis
