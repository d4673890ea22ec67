#pragma once
// Messages of the engine and the stop after an input error.

#include <initializer_list>
#include <string>

namespace drovik {

struct EngineState;

// Thrown to stop the whole execution; caught at the top of the program, which flushes
// kombout.txt and exits with `status`.
struct EngineStop {
  int status;
};

enum class To { console, report };

void writeLine(EngineState &st, To to, const std::string &line);

// Writes the lines of a refused input and stops the execution with status 1.
[[noreturn]] void refuse(EngineState &st, To to, std::initializer_list<std::string> lines);
[[noreturn]] inline void refuse(EngineState &st, std::initializer_list<std::string> lines) {
  refuse(st, To::console, lines);
}

} // namespace drovik
