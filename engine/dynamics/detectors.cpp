#include "dynamics/detectors.h"

#include "control/engine_state.h"
#include "control/real_math.h"

namespace drovik {

// A type-29 card names a link only: its detectors act on every lane of that link.
void DETACT(EngineState &st, float, int) {
  if (st.DETCNT(st.KLINK) == 0)
    return;
  const double gain = 0.1_f * st.ISPNEW - st.V;
  st.ACC = gain >= 0.1_f ? float(gain) : 0.0f;
}

} // namespace drovik
