#pragma once
// Pretimed signal control. Every signal-controlled node runs its phases in turn, each a green,
// a yellow and an all-red interval, under the timing plan in force at the node; at a cycle
// boundary near the end of a plan the node switches to the next plan, stretching or shrinking
// its adjustable greens first so that the new plan's offset is met.

namespace drovik {

struct EngineState;

// Intervals of a phase.
inline constexpr int kGreen = 1;
inline constexpr int kYellow = 2;
inline constexpr int kAllRed = 3;

// Signal state at the start of a run, from plan 1 and its offset.
void SIGINI(EngineState &st);
// Advances every signal by one step.
void SIGSTP(EngineState &st);
// Schedules the switch of every node to its next timing plan when due.
void PLNCHG(EngineState &st);
// Green flags of the movements of every approach of `node` in its running phase.
void LIGHT(EngineState &st, int node);
// At a green start: puts the node's next plan in force when its switch time has come.
void PLNEND(EngineState &st, int node);
// Cycle length of `node` under `plan`, s; 0 when the node has no phases in that plan.
float CYCLEN(const EngineState &st, int node, int plan);

} // namespace drovik
