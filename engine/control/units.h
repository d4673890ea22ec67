#pragma once
// Metric card values in the engine's units (ft, mph, s, fractions). The factors are 32-bit reals
// and the products are formed in double, so 700 m is 2295.99998 ft (2295 truncated, 2296
// rounded) and 0.7 x 10 is just below 7.

namespace drovik {

inline constexpr float kFeetPerMetre = 3.28f;
inline constexpr float kKmhPerMph = 1.6f;
inline constexpr float kTenth = 0.1f;
inline constexpr float kHundredth = 0.01f;

inline double feetOfMetres(int metres) { return metres * double(kFeetPerMetre); }
inline double feetOfTenthMetres(int tenths) {
  return tenths * double(kTenth) * double(kFeetPerMetre);
}
inline double mphOfKmh(int kmh) { return kmh / double(kKmhPerMph); }
inline double tenthsOf(int value) { return value * double(kTenth); }
inline double hundredthsOf(int value) { return value * double(kHundredth); }

} // namespace drovik
