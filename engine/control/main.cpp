#include "control/simmain.h"

#include <fstream>
#include <iostream>

int main() {
  std::ifstream cards("komb.txt");
  std::ofstream report("kombout.txt");
  return drovik::SIMMAIN(cards, report, std::cout);
}
