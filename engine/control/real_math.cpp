/*
 * Aborts the engine, printing the value to stderr, when a real cannot be converted to an int.
 */
#include "control/real_math.h"

#include <cstdio>
#include <cstdlib>

namespace drovik {

void conversionFault(double value) {
  std::fprintf(stderr, "drovik: %g cannot be converted to an integer\n", value);
  std::abort();
}

} // namespace drovik
