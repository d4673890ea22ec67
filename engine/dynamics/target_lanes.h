#pragma once
// Lane changes toward the target lanes LCLO..LCHI other than lane 7: out of the motorcycle
// lane, up into the left bay, down into the right-turn bay or the divided pocket, and within a
// wider range by the queues near the stop line (far from it by passing and yielding). Bay
// entries are announced (LCKIND, NEBOR, LCXPOS) and completed by the advance.

namespace drovik {

struct EngineState;

void BAYENT(EngineState &st);

// Queue score of the current lane and of its lower and higher neighbours near the stop line
// (higher is better; the lowest values bar a lane). d0 is the vehicle's own gap one step back.
struct LaneScores {
  double own = 0.0, lower = 0.0, higher = 0.0, d0 = 0.0;
};
LaneScores queueScores(const EngineState &st, bool lowOk, bool highOk);

} // namespace drovik
