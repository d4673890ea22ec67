/*
 * Aborts the engine, printing the field name and value to stderr, when a value overflows its
 * packed field.
 */
#include "control/packing.h"

#include <cstdio>
#include <cstdlib>

namespace drovik::pack {

void fieldFault(const char *field, long long value) {
  std::fprintf(stderr, "drovik: %lld does not fit the packed field %s\n", value, field);
  std::abort();
}

} // namespace drovik::pack
