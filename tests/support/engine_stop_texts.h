#pragma once
// Stop messages of the engine that do not begin with the word ERROR, one list of console lines
// each: the desktop must show every line of them.

#include <string>
#include <vector>

namespace test_support {

inline const std::vector<std::vector<std::string>> kStopsWithoutErrorWord = {
    {" NUMBER OF VEHICLES EXCEEDS 700 on LINK=           5", "     Lane=           2",
     " SIMULATION DISCONTINUED; reduce input flow"},
    {" NUMBER OF Simulation intervals specified by one", " or more Type 60 data > 90"},
    {" RIGHT-Side Bay should be at least 20 m longer", " than divided right-side turning lane",
     " Revise Type 17 data for link=           5"}};

} // namespace test_support
