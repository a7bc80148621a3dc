#pragma once
// Small model files and a label writer that remembers, for the solution-model tests.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.hpp"
#include "thermo/labels.hpp"
#include "thermo/records/solutions.hpp"
#include "thermo/solutions/model_file.hpp"

namespace thermo::testing {

inline std::string examples(std::string_view name) {
  return std::string(KOY_EXAMPLES_DIR) + "/" + std::string(name);
}

/// A model header: code, Margules flag, end-members, name and the six header values.
inline std::string header(std::string_view code, int margfl, int ncmp, std::string_view name,
                          std::vector<double> hdrw = {}) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%1d%1d", margfl, ncmp);
  std::string text = std::string(code) + digits + "         " + std::string(name);
  text.resize(35, ' ');
  for (const double h : hdrw) {
    char field[16];
    std::snprintf(field, sizeof field, "%10.2f", h);
    text += field;
  }
  return text + "\n";
}

/// A W line: label (A6), one blank, then a, b, c in 10 columns each.
inline std::string wline(std::string_view label, double a, double b = 0.0, double c = 0.0) {
  char values[40];
  std::snprintf(values, sizeof values, "%10.3f%10.3f%10.3f", a, b, c);
  std::string text(label);
  text.resize(6, ' ');
  return text + " " + values + "\n";
}

/// Reads a model file given as text, with the given options selected first.
inline SolutionModels read_models(const std::string& text, std::vector<int> selected = {},
                                  const ModelFileDialect& dialect = koy_model_file) {
  SolutionModels models;
  models.solfil = "test.sln";
  auto file = platform::TextInput::from_text(text, "test.sln", 15);
  ssread(file, models, dialect);
  for (std::size_t i = 0; i < selected.size() && i < models.models.size(); ++i) {
    models.models[i].ioptss = selected[i];
  }
  if (!selected.empty()) {
    file.rewind();
    ssread(file, models, dialect);
  }
  return models;
}

/// A label writer that keeps what it is told.
class RecordingLabels final : public LabelWriter {
 public:
  void open_scratch() override {
    open = true;
    ++opened;
  }
  void pwrite(std::string_view text) override { labels.emplace_back(text); }
  void close_scratch() override { open = false; }

  bool open = false;
  int opened = 0;
  std::vector<std::string> labels;
};

}  // namespace thermo::testing
