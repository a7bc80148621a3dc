/*
 * Wraps plain callables as a PointPhysics and gives a frame from 0 to 1 on both axes to trace them
 * in.
 */
#pragma once
// Point physics given by formulas, so that the tracer meets curves whose shape is known.

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "diagram/records/run.hpp"
#include "diagram/tracing/coordinates.hpp"

namespace diagram::testing {

class FormulaPhysics final : public PointPhysics {
 public:
  using Field = std::function<double(double, double)>;
  explicit FormulaPhysics(Field delg, std::vector<Field> phases = {})
      : delg_(std::move(delg)), phases_(std::move(phases)) {}
  double delg(double x, double y) override {
    ++evaluations;
    return delg_(x, y);
  }
  void phase_energies(double x, double y, std::span<double> g,
                      std::span<const char> wanted) override {
    // Both spans need at least as many entries as phases_; an entry of g whose flag is zero keeps
    // the caller's value.
    for (std::size_t i = 0; i < phases_.size(); ++i) {
      if (wanted[i] != 0) g[i] = phases_[i](x, y);
    }
  }
  // Counts delg calls only; phase_energies leaves it unchanged.
  int evaluations = 0;

 private:
  Field delg_;
  std::vector<Field> phases_;
};

inline Limits unit_frame() {
  Limits l;
  l.xmin = 0.0;
  l.xmax = 1.0;
  l.ymin = 0.0;
  l.ymax = 1.0;
  return l;
}

}  // namespace diagram::testing
