#include "control/report.h"

#include "control/engine_state.h"

namespace drovik {

void RPTOUT(EngineState &st) {
  if (st.ISIM != st.IRPT)
    return;
}

} // namespace drovik
