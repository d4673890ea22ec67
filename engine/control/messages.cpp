/*
 * Sends each message line, newline-ended, to the console or report stream of the state.
 */
#include "control/messages.h"

#include "control/engine_state.h"

#include <ostream>

namespace drovik {

void writeLine(EngineState &st, To to, const std::string &line) {
  (to == To::console ? st.console : st.report) << line << '\n';
}

void refuse(EngineState &st, To to, std::initializer_list<std::string> lines) {
  for (const std::string &line : lines)
    writeLine(st, to, line);
  // Thrown only after every line is written.
  throw EngineStop{1};
}

} // namespace drovik
