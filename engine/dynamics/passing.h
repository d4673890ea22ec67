#pragma once
// Passing and yielding far from the stop line: a vehicle inside its target range leaves its
// lane to pass a slower vehicle ahead, or, in the highest lane of its range, makes room for a
// faster vehicle behind it (trucks and buses always try to move down).

namespace drovik {

struct EngineState;

// Leader (LDPOS ... LDX), follower (FLPOS ... FLSPDR) and the leader's leader (LLPOS ...) of
// the current vehicle in lane NL, searched from the back; vehicles of a lower-numbered lane,
// already moved in this step, are taken one step back in the projected values.
void NEBSR2(EngineState &st, int NL);

// Critical time gap of the current vehicle at speed VS (ft/s), s: a logistic curve of speed by
// vehicle kind, scaled by the driver's sensitivity.
float LCGAP(const EngineState &st, float VS);

// Gap test against lane NEBOR (after NEBSR2) and the move with a new speed: MODE 1 behind the
// leader found there, MODE 2 ahead of it. Y is the position of the own vehicle ahead. True when
// the record moved.
bool BAYMOV(EngineState &st, float Y, int MODE);

// The yielding and passing rules for the current vehicle, with the state of the vehicle ahead
// in YLEAD, VLEAD, LDRLEN; lowOk and highOk say whether the lower and the higher lane may be
// entered.
void passOrYield(EngineState &st, bool lowOk, bool highOk);

} // namespace drovik
