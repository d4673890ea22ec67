#pragma once
// Lane changing and gap acceptance.

namespace drovik {

struct EngineState;

// Whether and where the current vehicle changes lanes (within LCLO..LCHI for a bus); LCDONE = 1
// when it did.
void LCDEC(EngineState &st);

} // namespace drovik
