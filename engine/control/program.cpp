#include "control/program.h"

#include "control/card_reader.h"
#include "control/clock.h"
#include "control/engine_state.h"
#include "control/messages.h"

#include <ostream>

namespace drovik {

int runEngine(std::istream &cards, std::ostream &report, std::ostream &console,
              const std::function<void(EngineState &)> &prepare) {
  auto st = makeEngineState(console, report);
  st->deck = loadDeck(cards);
  if (prepare)
    prepare(*st);
  int status = 0;
  try {
    SIMMAIN(*st);
  } catch (const EngineStop &stop) {
    status = stop.status;
  }
  report.flush();
  console.flush();
  return status;
}

} // namespace drovik
