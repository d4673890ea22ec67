#pragma once
// The per-step link driver.

namespace drovik {

struct EngineState;

// Moves every link, downstream links first.
void LNKDRV(EngineState &st);

} // namespace drovik
