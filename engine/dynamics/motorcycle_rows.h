#pragma once
// Motorcycle rows, motorcycle boxes and two-stage left turns.

namespace drovik {

struct EngineState;

// Row size N of lane LANE of KLINK (motorcycles abreast) and the front row NFRONT.
void MCROWS(EngineState &st, int &N);
// Motorcycle boxes of every link.
void BOXLAN(EngineState &st);
// Two-stage left turns of one link entering NODE.
void STAGE2(EngineState &st, int link);

} // namespace drovik
