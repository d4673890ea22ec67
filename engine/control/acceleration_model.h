#pragma once
// Built-in constants of the acceleration model (heavy vehicles) and the start-up factor of
// through movers. No card changes them; the heavy vehicle's weight, power and largest tractive
// force are the state's TRKWGT, TRKPOW and TRKFMX (type 1 MODEL, type 33).

namespace drovik::accel {

inline constexpr float kEfficiency = 0.94f;        // of the drive train
inline constexpr float kAltitude = 100.0f;         // altitude term of the air resistance
inline constexpr float kDragCoefficient = 0.78f;   //
inline constexpr float kAirConstant = 0.047285f;   //
inline constexpr float kFrontalArea = 10.7f;       //
inline constexpr float kRollingPerSpeed = 0.0328f; // rolling terms: 0.0328 u + 4.575
inline constexpr float kRollingConstant = 4.575f;  //
inline constexpr float kRollingFactor = 1.25f;     //
inline constexpr float kDrivenAxleShare = 0.375f;  // share of the weight on the driven axle
inline constexpr float kAdhesion = 0.6f;           //
inline constexpr float kGravity = 9.8066f;         // m/s2

// Factor of the acceleration capability of through movers (MOVE8 3..5) given the link's
// through discharge rate, pcphg. A rate whose factor is not positive would leave through
// vehicles standing at the stop line, so the type-24 card refuses it.
inline double throughStartFactor(float rate) {
  return double(rate) * double(0.138f) * 40.0 / 3600.0 - double(1.71f);
}

} // namespace drovik::accel
