#pragma once
// Conversions of reals to integers. Arithmetic is done in double and truncated toward zero; a
// NaN or a value outside the int range is a fault of the engine, never a silent wrap.

namespace drovik {

[[noreturn]] void conversionFault(double value);

inline int truncInt(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) // also false for NaN
    conversionFault(value);
  return int(value);
}

// Rounded the engine's way: add 0.5, then truncate toward zero.
inline int roundInt(double value) { return truncInt(value + 0.5); }

// A constant of the engine's formulas: a 32-bit real used in double arithmetic, so that
// truncInt(0.7_f * 10) is 6.
constexpr double operator""_f(long double value) { return double(float(value)); }

} // namespace drovik
