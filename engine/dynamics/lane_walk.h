#pragma once
// The lane walk of a link: lanes 1..9 in order, the vehicles of each lane front to back, each
// loaded into the current vehicle, classified, given its acceleration capability and handed to
// the bus routines or the movement decision, which end its step with the advance.

namespace drovik {

struct EngineState;

// Moves every vehicle of KLINK by one step.
void SIGCON(EngineState &st);

// Signal indication of lane LANE of KLINK: 1 green, 2 yellow, 3 red, 0 unsignalized.
int laneSignal(EngineState &st);

// Grade of the first grade section of KLINK that holds position x (start < x <= end), 0 when
// none does.
float gradeAt(const EngineState &st, float x);

} // namespace drovik
