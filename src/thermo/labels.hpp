#pragma once
// The text labels of a plot file, as the composition readers hand them over. The diagram engine
// owns the plot file and the scratch file "sm.tmp" and implements this; quorvex has its own.

#include <string_view>

namespace thermo {

/// Writes 40-character text labels: to "sm.tmp" while it is open, one line lower each time,
/// otherwise to the plot file on line 1.
class LabelWriter {
 public:
  virtual ~LabelWriter() = default;
  /// Opens "sm.tmp" and starts its labels at line 1 (`LABLIN` = 1).
  virtual void open_scratch() = 0;
  /// `PWRITE`: one label of at most 40 characters (padded or cut to 40 by the writer).
  virtual void pwrite(std::string_view text) = 0;
  /// Closes "sm.tmp"; closing it when it is not open does nothing.
  virtual void close_scratch() = 0;
};

}  // namespace thermo
