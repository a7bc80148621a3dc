#include "diagram/reactions/reaction_loop.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/reactions/selection.hpp"
#include "platform/clock.hpp"
#include "platform/record.hpp"

namespace diagram {

namespace {

constexpr int values_per_record = 16;
constexpr double field_rounding = 0.05;  // half the last decimal of F8.1

void replay(const ReactionLoopContext& context, const ReactionLoopRequest& request,
            ReactionCounters& counters) {
  const ReactionSystem& system = context.system;
  const BalanceCheck balance(system.work.cmpsav);
  counters.npass = 0;
  for (;;) {
    const long first_line = request.records->line() + 1;
    auto coef = read_reaction_record(*request.records, system.nph());
    if (!coef) return;
    const std::string where =
        " (record " + std::to_string(first_line) + " of " + request.records->name() + ")";
    if (std::all_of(coef->begin(), coef->end(), [](double c) { return c == 0.0; })) {
      context.host.warn("A replayed reaction with no phase is skipped" + where);
      continue;
    }
    const auto& always = system.work.ialway;
    if (!std::all_of(always.begin(), always.end(), [&](int p) {
          return std::abs((*coef)[static_cast<std::size_t>(p)]) > 0.001;
        })) {
      continue;
    }
    if (!balance.balances(*coef, field_rounding)) {
      context.host.warn("A replayed reaction that does not balance is skipped" + where);
      continue;
    }
    ++counters.nexam;
    // A replayed reaction is computed whatever the exclusion sets hold: the run that wrote it
    // drew its curve, and the stability test still decides what of it is stable. Testing it
    // against the sets that the replay grows would drop curves that the full run kept, since
    // the full run had replaced many of those sets by then.
    context.calculator.ptcalc(*coef, request.mode, counters);
    ++counters.npass;
    ReactionCounters shown = counters;  // the replay shows the reactions passed on as plotted
    shown.nplot = counters.npass;
    shown.ipcrem = 100;
    context.display.update(shown);
  }
}

}  // namespace

std::optional<std::vector<double>> read_reaction_record(platform::TextInput& records, int nph) {
  constexpr std::string_view layout = "(16F8.1)";
  std::vector<double> coef;
  coef.reserve(static_cast<std::size_t>(nph));
  while (static_cast<int>(coef.size()) < nph) {
    auto record = records.next();
    if (!record) return std::nullopt;
    const auto count =
        static_cast<std::size_t>(std::min(values_per_record, nph - static_cast<int>(coef.size())));
    const platform::Fields fields =
        platform::read_record(record->text, layout, record->place, count);
    for (std::size_t i = 0; i < count; ++i)
      coef.push_back(i < fields.size() ? fields.real(i) : 0.0);
  }
  return coef;
}

std::string inreac(const ReactionLoopContext& context, ReactionLoopRequest& request,
                   ReactionCounters& counters) {
  if (context.selection.iseleq && request.irestr) {
    request.irxrpl = false;
    context.host.end_replayed_answers();
  }
  const ReactionSystem& system = context.system;
  check_reaction_limits(system.nph(), system.ncomp);
  LoopStart start;
  start.nrxpos = possible_reactions(system.nph(), system.ncomp, system.work.nproj());
  start.nph = system.nph();
  start.ncomp = system.ncomp;
  start.runttl = "Starting time = " + (context.clock ? context.clock() : platform::time_of_day());
  context.display.start(start);

  if (!request.irxrpl) {
    EnumerationContext enumeration{context.exclusions, context.calculator, context.host,
                                   context.display,    context.selection,  request.mode,
                                   start.nrxpos};
    ReactionEnumerator(system, enumeration).react(counters);
    if (context.selection.iseleq && context.dialog != nullptr) {
      context.dialog->selrx(request.mode, counters);
    }
    return start.runttl;
  }
  if (request.records != nullptr) replay(context, request, counters);
  return start.runttl;
}

}  // namespace diagram
