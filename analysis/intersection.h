// The three signalized intersections an analysis window can hold timings for.
#pragma once

namespace analysis {

enum class Intersection { Own = 0, Upstream = 1, Downstream = 2 };
inline constexpr Intersection kIntersections[] = {Intersection::Own, Intersection::Upstream,
                                                  Intersection::Downstream};

} // namespace analysis
