// drovik: the simulation engine. Reads komb.txt and writes kombout.txt in the current folder.
// DROVIK_RUNS_AT_ONCE=1 makes the runs one after another (the output is the same).
#include "control/line_writer.h"
#include "control/program.h"

#include <fstream>
#include <iostream>

int main() {
  std::ifstream cards("komb.txt", std::ios::binary);
  if (!cards) {
    std::cout << drovik::FreeLine("ERROR: CANNOT OPEN INPUT FILE komb.txt").str() << '\n'
              << drovik::FreeLine("       IT MUST BE IN THE CURRENT FOLDER").str() << std::endl;
    return 1;
  }
  std::ofstream report("kombout.txt", std::ios::binary | std::ios::trunc);
  return drovik::runEngine(cards, report, std::cout, {}, drovik::runsAtOnceFromEnvironment());
}
