/*
 * An empty card stream makes SIMMAIN return 0, a normal end.
 */
#include "control/simmain.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(Simmain, EmptyDeckEndsNormally) {
  std::istringstream cards;
  std::ostringstream report, console;
  EXPECT_EQ(drovik::SIMMAIN(cards, report, console), 0);
}
