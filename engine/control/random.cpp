#include "control/random.h"

#include "control/engine_state.h"

namespace drovik {

float antithetic(const EngineState &st, float u) {
  return st.IANTI == 1 ? float(1.0 - double(u)) : u;
}

void RNDNUM(int &ISEED, int &ISDOUT, float &U) {
  U = draw(ISEED);
  ISDOUT = ISEED;
}

void SEEDST(EngineState &st) {
  int s = st.ISEED2;
  int t = st.ISEED1;
  for (int k = 1; k <= st.NSRC; ++k) {
    for (int j = 1; j <= 15; ++j)
      st.SDSRC(k, j) = s = nextSeed(s);
    for (int m = 1; m <= st.NPER + 1; ++m) {
      t = nextSeed(t);
      st.SDGEN(k, m) = t;
      st.SDARR(k, m) = t; // the generation and the arrival schedule start from one seed
      st.SDENT(k, m) = t = nextSeed(t);
    }
  }
  for (int i = 1; i <= 50; ++i) {
    st.SDLIN(i) = s = nextSeed(s);
    s = nextSeed(nextSeed(s)); // two more steps per line, whose values no draw uses
  }
  st.SDBYP = s = nextSeed(s);
  s = nextSeed(s); // a value no stream uses
  st.SDBUS = s = nextSeed(s);
  st.SDBOX = s = nextSeed(s);
  st.SDMOV = s = nextSeed(s);
}

} // namespace drovik
