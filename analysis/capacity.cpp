#include "analysis/capacity.h"

#include "analysis/numbers.h"
#include "texts/messages.h"

#include <cmath>
#include <string_view>

namespace analysis {

namespace {

// An input that stops the computation, with the message of the error box.
struct InputError {
  std::string message;
};

// The number in an input's text, held in single precision as the window holds it.
float readInput(const char *captionKey, const std::string &text) {
  const std::optional<long double> value = parseNumber(text);
  if (!value)
    throw InputError{texts::Message("msg.InputNotANumber", {texts::Message(captionKey), text})};
  const float single = static_cast<float>(*value);
  if (!std::isfinite(single))
    throw InputError{texts::Message("msg.InputOutOfRange", {texts::Message(captionKey), text})};
  return single;
}

// Adjustment of one side of the lane for the separation item; the right side of a marking
// separation adds nothing.
float separationAdjustment(int item, bool rightSide) {
  switch (item) {
  case GuideBar:
    return -0.32f;
  case Physical:
    return -0.55f;
  case Marking:
    return rightSide ? 0.0f : 0.55f;
  }
  throw InputError{
      texts::Message(rightSide ? "msg.RightSeparationUnknown" : "msg.LeftSeparationUnknown")};
}

struct Signal {
  float cycle;
  float green;
};

Signal readSignal(const CapacityInputs &in) {
  if (in.analysisType == IsolatedSignal)
    return {readInput("msg.InputCycle", in.ownCycle), readInput("msg.InputGreen2", in.ownGreen2)};
  const float cycle = readInput("msg.InputDownCycle", in.downCycle);
  const float green3 = readInput("msg.InputDownGreen3", in.downGreen3);
  const float green4 = readInput("msg.InputDownGreen4", in.downGreen4);
  return {cycle, static_cast<float>(static_cast<long double>(green3) + green4)};
}

std::string shownFlow(float value, CapacityDisplay display) {
  if (!std::isfinite(value))
    return {};
  if (display == CapacityDisplay::SixSignificantDigits)
    return generalText(value, 6);
  return wholeNumberText(RoundTo(value, 0));
}

// (1900 W90 + 4836) times the share of the hour the lane discharges, times the grade factor.
// Evaluated in extended precision, the constants as double, stored in single precision.
float capacityOf(float w90, long double share, float grade) {
  const long double base = 1900.0L * w90 + 4836.0L;
  const long double gradeFactor = 1.0L - static_cast<long double>(0.005) * grade;
  return static_cast<float>(base * share * gradeFactor);
}

CapacityTexts compute(const CapacityInputs &in, CapacityDisplay display) {
  if (in.analysisType < Uninterrupted || in.analysisType > AffectedSignal)
    throw InputError{texts::Message("msg.AnalysisTypeUnknown")};
  const bool signalized = in.analysisType != Uninterrupted;
  const float width = readInput("msg.InputWidth", in.width);
  const float grade = readInput("msg.InputGrade", in.grade);
  const float q60 = readInput("msg.InputQ60", in.q60);
  const float phf = readInput("msg.InputPhf", in.phf);
  const Signal signal = signalized ? readSignal(in) : Signal{};

  const float left = separationAdjustment(in.leftSeparation, false);
  const float right = separationAdjustment(in.rightSeparation, true);
  const float w90 = static_cast<float>(static_cast<long double>(width) + left + right);

  CapacityTexts out;
  out.L = generalText(left, 3);
  out.R = generalText(right, 3);
  out.W90 = generalText(w90, 3);
  if (!signalized) {
    out.capacity = shownFlow(capacityOf(w90, static_cast<long double>(0.85), grade), display);
    return out;
  }
  // A cycle or peak-hour factor of 0 leaves its result empty until the inputs allow it.
  if (signal.cycle != 0) {
    const long double share = (signal.green + 3.5L - static_cast<long double>(2.9)) / signal.cycle;
    out.capacity = shownFlow(capacityOf(w90, share, grade), display);
  }
  out.q15 = phf != 0 ? shownFlow(static_cast<float>(static_cast<long double>(q60) / phf), display)
                     : std::string();
  return out;
}

} // namespace

CapacityResult ComputeCapacity(const CapacityInputs &inputs, CapacityDisplay display) {
  try {
    return {{}, compute(inputs, display)};
  } catch (const InputError &e) {
    return {e.message, {}};
  }
}

} // namespace analysis
