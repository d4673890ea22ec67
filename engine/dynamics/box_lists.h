#pragma once
// Intersection box lists: the vehicles inside the box of an approach.

namespace drovik {

struct EngineState;

// Writes the current vehicle into box lane NEWLAN of approach NEWLNK at IXNEW; it entered at T.
void BOXIN(EngineState &st, int T);

} // namespace drovik
