#pragma once
// What the kernel benchmarks share: points spread over a large diagram, and the sample data
// bank read as a run reads it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "platform/text_file.hpp"
#include "thermo/bank/data_bank.hpp"
#include "thermo/records/phases.hpp"
#include "thermo/records/state.hpp"

namespace bench {

struct PtPoint {
  double bar = 0.0;
  double celsius = 0.0;
};

/// The radical inverse of i in base b: the Halton sequence, so that consecutive points are far
/// apart and no small cache in front of a kernel sees the same point twice in a pass.
inline double radical_inverse(std::size_t i, std::size_t b) {
  double inv = 1.0 / static_cast<double>(b);
  double f = inv;
  double r = 0.0;
  for (; i > 0; i /= b, f *= inv) r += f * static_cast<double>(i % b);
  return r;
}

/// `count` points over 300 to 900 C and `bar_min` to `bar_max` bar, the span of a large P-T run.
inline std::vector<PtPoint> spread_points(std::size_t count, double bar_min = 500.0,
                                          double bar_max = 12000.0) {
  std::vector<PtPoint> points(count);
  for (std::size_t i = 0; i < count; ++i) {
    points[i].celsius = 300.0 + 600.0 * radical_inverse(i + 1, 2);
    points[i].bar = bar_min + (bar_max - bar_min) * radical_inverse(i + 1, 3);
  }
  return points;
}

inline thermo::State state_at(const PtPoint& point) {
  thermo::State s;
  s.p = point.bar;
  s.t = point.celsius;
  return s;
}

/// A screen that nobody reads.
class SilentConsole final : public platform::Console {
 public:
  void write_record(std::string_view) override {}
  std::optional<std::string> read_line() override { return std::nullopt; }
};

/// The phases of examples/minerals.dat made of `elements`, read by the run's own bank reader
/// with the water routine of Haar et al.
inline thermo::PhaseTable sample_phases(std::initializer_list<std::string_view> elements) {
  const std::string dir = KOY_EXAMPLES_DIR;
  auto minerals = platform::TextInput::open(dir + "/minerals.dat", 3);
  auto aqueous = platform::TextInput::open(dir + "/aqueous.dat", 4);
  if (!minerals || !aqueous) throw std::runtime_error("the sample data bank is missing");
  SilentConsole console;
  thermo::ElementTable table_elements = thermo::bank::pread1(*minerals);
  thermo::PhaseTable table;
  table_elements.elsel.assign(table_elements.elsym.size(), 0.0);
  for (std::size_t j = 0; j < table_elements.elsym.size(); ++j) {
    if (std::find(elements.begin(), elements.end(), table_elements.elsym[j]) != elements.end()) {
      table_elements.elsel[j] = 1.0;
      ++table.ncomp;
    }
  }
  thermo::bank::pread2(*minerals, &*aqueous,
                       thermo::bank::BodyChoices{0, thermo::WaterEos::haar, true}, console,
                       table_elements, table);
  return table;
}

inline int phase_index(const thermo::PhaseTable& table, std::string_view name) {
  for (int i = 0; i < table.nph(); ++i) {
    if (table.phases[static_cast<std::size_t>(i)].name == name) return i;
  }
  throw std::runtime_error("the sample data bank has no " + std::string(name));
}

}  // namespace bench
