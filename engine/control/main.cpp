// drovik: the simulation engine. Reads komb.txt and writes kombout.txt in the current folder.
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
  return drovik::runEngine(cards, report, std::cout);
}
