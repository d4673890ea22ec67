#include "control/index_array.h"

#include <cstdio>
#include <cstdlib>

namespace drovik {

void indexFault(const char *name, int dimension, int index, int lo, int hi) {
  std::fprintf(stderr, "drovik: index %d of dimension %d of %s is outside %d..%d\n", index,
               dimension, name, lo, hi);
  std::abort();
}

} // namespace drovik
