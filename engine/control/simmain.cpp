/*
 * Defines SIMMAIN so that it leaves its three streams untouched and returns exit status 0.
 */
#include "control/simmain.h"

namespace drovik {

int SIMMAIN(std::istream &, std::ostream &, std::ostream &) { return 0; }

} // namespace drovik
