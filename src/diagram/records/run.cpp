/*
 * Derives the curve-tracing tolerances from the diagram's frame.
 */
#include "diagram/records/run.hpp"

#include <algorithm>
#include <cmath>

namespace diagram {

Trace trace_for(const Limits& limits) {
  Trace trace;
  // Reversed limits work too: 800 to 300 gives 0.5.
  trace.tolx = std::min(std::abs(limits.xmax - limits.xmin) / 1000.0, 1.0);
  trace.toly = std::min(std::abs(limits.ymax - limits.ymin) / 1000.0, 1.0);
  return trace;
}

}  // namespace diagram
