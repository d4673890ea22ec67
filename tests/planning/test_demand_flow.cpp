// The planning computation on a table of the tests' own: SFd, the band found, the width texts
// and the band captions.
#include "planning/demand_flow.h"
#include "sf_table_fixture.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace planning;

namespace {

// One case: a name, the window's inputs as texts with area type and level, and the expected SFd,
// width and maximum-service-flow texts.
struct FlowCase {
  const char *what;
  DemandFlowInputs in;
  const char *sfd; // nullptr: no SFd
  const char *oneWay, *twoWay, *msf;
};

// 4740 × 0.5 × 1 / 1 = 2370 sits exactly on the fixture's first urban level-C bound and stays in
// that band, while 4741 (2370.5) moves to the next; two-way width is twice one-way; "--" with the
// over-range widths means no band was found, which also covers a level or area outside the table.
const FlowCase kFlowCases[] = {
    {"the example", {"30000", "0.90", "0.10", "0.55", Urban, 2}, "1833.3", "2", "4", "2370"},
    {"second band", {"40000", "0.90", "0.10", "0.55", Urban, 2}, "2444.4", "2.5", "5", "2610"},
    {"no traffic", {"0", "0.90", "0.10", "0.55", Urban, 2}, "0", "2", "4", "2370"},
    {"on the first bound", {"4740", "1", "0.5", "1", Urban, 2}, "2370", "2", "4", "2370"},
    {"just above it", {"4741", "1", "0.5", "1", Urban, 2}, "2370.5", "2.5", "5", "2610"},
    {"on the second bound", {"5220", "1", "0.5", "1", Urban, 2}, "2610", "2.5", "5", "2610"},
    {"on the last bound", {"9020", "1", "0.5", "1", Urban, 2}, "4510", "6.5", "13", "4510"},
    {"above the last bound",
     {"9021", "1", "0.5", "1", Urban, 2},
     "4510.5",
     "<超過6.5>",
     "<超過13.0>",
     "--"},
    {"suburban rows",
     {"9020", "1", "0.5", "1", Suburban, 2},
     "4510",
     "<超過6.5>",
     "<超過13.0>",
     "--"},
    {"rural is suburban", {"8020", "1", "0.5", "1", Rural, 2}, "4010", "6.5", "13", "4010"},
    {"level E urban", {"4740", "1", "0.5", "1", Urban, 4}, "2370", "2", "4", "2570"},
    {"PHF 0", {"30000", "0", "0.10", "0.55", Urban, 2}, nullptr, "", "", ""},
    {"PHF no number", {"30000", ".", "0.10", "0.55", Urban, 2}, nullptr, "", "", ""},
    {"empty AADT", {"", "0.90", "0.10", "0.55", Urban, 2}, nullptr, "", "", ""},
    {"level out of range",
     {"4740", "1", "0.5", "1", Urban, 5},
     "2370",
     "<超過6.5>",
     "<超過13.0>",
     "--"},
    {"negative level",
     {"4740", "1", "0.5", "1", Urban, -1},
     "2370",
     "<超過6.5>",
     "<超過13.0>",
     "--"},
    {"area out of range", {"4740", "1", "0.5", "1", 3, 2}, "2370", "<超過6.5>", "<超過13.0>", "--"},
};

class ServiceFlowAndWidth : public testing::TestWithParam<FlowCase> {};

} // namespace

TEST_P(ServiceFlowAndWidth, FromTheInputsToTheTexts) {
  const FlowCase &c = GetParam();
  const SfTable table = FixtureSfTable();
  // SFd is absent when PHF is 0 or not a number, or when AADT is empty; otherwise both its text
  // and the band looked up from the table are checked.
  const std::optional<float> sfd = DesignServiceFlow(ReadDemandFactors(c.in));
  if (!c.sfd) {
    EXPECT_FALSE(sfd) << "no SFd, no division by zero";
    return;
  }
  ASSERT_TRUE(sfd);
  EXPECT_EQ(FlowText(*sfd), c.sfd);
  const LaneWidthTexts texts =
      LaneWidthTextsOf(LookUpLaneWidth(table, *sfd, c.in.areaType, c.in.level));
  EXPECT_EQ(texts.oneWay, c.oneWay);
  EXPECT_EQ(texts.twoWay, c.twoWay);
  EXPECT_EQ(texts.maxServiceFlow, c.msf);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServiceFlowAndWidth, testing::ValuesIn(kFlowCases),
                         [](const auto &info) {
                           std::string name;
                           for (const char *p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(LaneWidthLookUp, FindsTheColumnOfTheBandAndNothingForALevelNoRowCarries) {
  SfTable table = FixtureSfTable();
  // 2850 is a bound, giving width 3.0 and a maximum of 2850; 2850.01 moves to 3.5, so a bound
  // belongs to the band below it.
  const LaneWidth band = LookUpLaneWidth(table, 2850, Urban, 2);
  EXPECT_EQ(band.width, 3.0f);
  EXPECT_EQ(band.maxServiceFlow, 2850.0f);
  EXPECT_EQ(LookUpLaneWidth(table, 2850.01f, Urban, 2).width, 3.5f);
  table.set(8, 0, 7); // the urban level-C row now carries no level of the list
  EXPECT_FALSE(LookUpLaneWidth(table, 100, Urban, 2).found());
  EXPECT_TRUE(LookUpLaneWidth(table, 100, Suburban, 2).found());
}

TEST(LaneWidthLookUp, AZeroedTableFindsNothingAboveZero) {
  // Every bound is zero, so any flow above zero passes the last band and gets the over-range text.
  const SfTable zeros(kSfRows, kSfRows);
  EXPECT_FALSE(LookUpLaneWidth(zeros, 0.5f, Urban, 0).found());
  EXPECT_EQ(LaneWidthTextsOf(LookUpLaneWidth(zeros, 0.5f, Urban, 0)).oneWay, "<超過6.5>");
}

TEST(BandCaptions, TakeTheRowOfTheAreaTypeAndLevelByPosition) {
  const SfTable table = FixtureSfTable();
  // The first caption shows only its upper bound, padded with spaces, and each later one shows its
  // lower and upper bounds; level 5 or area -1 gives no captions at all.
  const auto urbanC = BandCaptions(table, Urban, 2);
  ASSERT_TRUE(urbanC);
  EXPECT_EQ((*urbanC)[0], "          SF≦2370");
  EXPECT_EQ((*urbanC)[1], "2370＜SF≦2610");
  EXPECT_EQ((*urbanC)[9], "4280＜SF≦4510");
  const auto ruralA = BandCaptions(table, Rural, 0);
  ASSERT_TRUE(ruralA);
  EXPECT_EQ((*ruralA)[0], "          SF≦1670");
  EXPECT_FALSE(BandCaptions(table, Urban, 5));
  EXPECT_FALSE(BandCaptions(table, -1, 2));
}

// The cases match printf's %.5g: five significant digits, trailing zeros dropped, and exponent
// form from 100000 upward; reading the text back gives the rounded value, so 123456 returns as
// 123460.
TEST(FlowTexts, FiveSignificantDigitsReadBackAsShown) {
  struct Case {
    float flow;
    const char *text;
    float readBack;
  } cases[] = {{1833.3334f, "1833.3", 1833.3f},      {2370.4f, "2370.4", 2370.4f},
               {12345.6f, "12346", 12346.0f},        {0.0f, "0", 0.0f},
               {123456.0f, "1.2346e+05", 123460.0f}, {100000.0f, "1e+05", 100000.0f}};
  for (const Case &c : cases) {
    EXPECT_EQ(FlowText(c.flow), c.text);
    EXPECT_EQ(ReadFlowText(FlowText(c.flow)), c.readBack) << c.text;
  }
  EXPECT_FALSE(ReadFlowText(""));
}
