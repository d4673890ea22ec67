/*
 * Checks phaseLayout, which for an intersection and a phase count gives eight on/off phase
 * columns, whether the second row of phases shows, and the box heights. Grid and signal boxes grow
 * by 80 once a fifth phase is in use. Upstream and downstream signal boxes are 30 taller than the
 * own intersection's, and in these cases their page control height equals the own signal box
 * height.
 */
#include "analysis/phase_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace analysis {
namespace {

// Writes one character per entry of active, so "11111000" means phases 1 to 5 are on, out of
// eight.
std::string activePhases(const PhaseLayout &layout) {
  std::string s;
  for (bool on : layout.active)
    s += on ? '1' : '0';
  return s;
}

TEST(PhaseLayout, FivePhasesShowTheSecondRow) {
  const PhaseLayout own = phaseLayout(Intersection::Own, 5);
  EXPECT_TRUE(own.laterPhasesShown);
  EXPECT_EQ(activePhases(own), "11111000");
  EXPECT_EQ(own.gridBoxHeight, 260);
  EXPECT_EQ(own.signalBoxHeight, 360);
  // The own intersection leaves the page control height at zero.
  EXPECT_FALSE(own.pageControlHeight);
}

TEST(PhaseLayout, FourPhasesHideIt) {
  const PhaseLayout own = phaseLayout(Intersection::Own, 4);
  EXPECT_FALSE(own.laterPhasesShown);
  EXPECT_EQ(activePhases(own), "11110000");
  EXPECT_EQ(own.gridBoxHeight, 180);
  EXPECT_EQ(own.signalBoxHeight, 280);
}

TEST(PhaseLayout, NewWindowAndLimits) {
  EXPECT_EQ(activePhases(phaseLayout(Intersection::Own, 2)), "11000000");
  EXPECT_EQ(activePhases(phaseLayout(Intersection::Own, 0)), "00000000");
  const PhaseLayout eight = phaseLayout(Intersection::Own, 8);
  EXPECT_EQ(activePhases(eight), "11111111");
  EXPECT_EQ(eight.gridBoxHeight, 260);
  // Counts outside 0 to 8 (only from a damaged project file) lay out as the nearest count.
  EXPECT_EQ(phaseLayout(Intersection::Own, 10).gridBoxHeight, 260);
  EXPECT_EQ(activePhases(phaseLayout(Intersection::Own, -1)), "00000000");
}

TEST(PhaseLayout, UpstreamAndDownstreamAlsoSetThePages) {
  for (Intersection grid : {Intersection::Upstream, Intersection::Downstream}) {
    const PhaseLayout four = phaseLayout(grid, 4);
    EXPECT_EQ(four.gridBoxHeight, 180);
    EXPECT_EQ(four.signalBoxHeight, 310);
    EXPECT_EQ(four.pageControlHeight, 280);
    const PhaseLayout six = phaseLayout(grid, 6);
    EXPECT_EQ(six.signalBoxHeight, 390);
    EXPECT_EQ(six.pageControlHeight, 360);
  }
}

} // namespace
} // namespace analysis
