#pragma once
// The choice among the independent equilibria ("/S"): the collected reactions are listed with
// their properties on the screen and in "rxtn.lst", and those the user names are computed.

#include "diagram/reactions/reaction_calculator.hpp"
#include "diagram/reactions/reaction_text.hpp"
#include "diagram/records/reactions.hpp"
#include "platform/console.hpp"
#include "platform/text_file.hpp"

namespace diagram {

class SelectionDialog {
 public:
  /// `console` shows the list and reads the answers; `listing` is "rxtn.lst", which keeps what
  /// earlier listings of the run wrote to it.
  SelectionDialog(const RxSel& selection, const ReactionContext& reactions,
                  ReactionCalculator& calculator, platform::Console& console,
                  platform::TextOutput& listing)
      : selection_(selection),
        reactions_(reactions),
        calculator_(calculator),
        console_(console),
        listing_(listing) {}

  /// `SELRX`. The answer "e" ends the program (a normal stop).
  void selrx(ReactionMode mode, ReactionCounters& counters);

  /// The reaction numbers of an answer line, in its order, 1-based as typed, of any number of
  /// digits; a number that is negative or too large for an int gives -1. `selrx` passes over
  /// numbers that name no listed reaction. A piece that is not a number is a run-time error.
  static std::vector<int> parse_selection(std::string_view answer);

 private:
  void show_list();
  void write_heading(bool to_listing);
  std::string read_answer();

  const RxSel& selection_;
  const ReactionContext& reactions_;
  ReactionCalculator& calculator_;
  platform::Console& console_;
  platform::TextOutput& listing_;
};

}  // namespace diagram
