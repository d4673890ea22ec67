// Detectors replace the planned acceleration by the speed gained in the step.
#include "dynamics/detectors.h"
#include "dynamics/dynamics_fixture.h"

namespace drovik::testing {
namespace {

using DetectorTest = DynamicsTest;

// With detectors, ACC becomes ISPNEW / 10 - V when that gain is 0.1 ft/s or more, and 0 otherwise.
// For example, 125 tenths from 10 ft/s gives 2.5; 101 tenths from 10.05 gives 0.05, which counts
// as 0; slowing to 80 tenths also gives 0.
TEST_F(DetectorTest, AccelerationBecomesTheSpeedGained) {
  struct Case {
    const char *name;
    int detectors;
    float v;
    int newSpeedTenths;
    float acc;
  } const cases[] = {
      {"no detector: unchanged", 0, 10.0f, 125, -1.5f},
      {"gains 2.5 ft/s", 1, 10.0f, 125, 2.5f},
      {"slows down", 2, 10.0f, 80, 0.0f},
      {"keeps its speed", 3, 10.0f, 100, 0.0f},
      {"gains less than 0.1 ft/s", 1, 10.05f, 101, 0.0f},
  };
  EngineState &s = st();
  s.noteLink(4);
  s.KLINK = 4;
  s.LANE = 6;
  for (const Case &c : cases) {
    s.DETCNT(4) = c.detectors;
    s.V = c.v;
    s.ISPNEW = c.newSpeedTenths;
    // ACC is reset to -1.5 on every row, so the no-detector row shows that DETACT left it
    // untouched.
    s.ACC = -1.5f;
    DETACT(s, 100.0f, 112);
    EXPECT_NEAR(s.ACC, c.acc, 1e-5) << c.name;
  }
}

} // namespace
} // namespace drovik::testing
