#pragma once
// The engine's random-number generator and the seeding of its streams.

#include <cstdint>

namespace drovik {

struct EngineState;

// One step of the generator: (x * 65539) mod 2^31, the product taken in 32-bit arithmetic.
inline int nextSeed(int x) {
  std::uint32_t y = std::uint32_t(x) * 65539u;
  return int(y & 0x7fffffffu);
}

// The uniform number of a seed: seed * 2^-31, rounded to the nearest float (1.0 near 2^31).
inline float uniformOf(int seed) { return float(double(seed) * 0x1p-31); }

// Advances a stream in place and returns its uniform number (the inline draw of the routines).
inline float draw(int &seed) {
  seed = nextSeed(seed);
  return uniformOf(seed);
}

// u, or 1 - u in an antithetic run: for the draws marked antithetic.
float antithetic(const EngineState &st, float u);

void RNDNUM(int &ISEED, int &ISDOUT, float &U);

// Fills the streams of the run from ISEED1 and ISEED2 (start of period 1).
void SEEDST(EngineState &st);

} // namespace drovik
