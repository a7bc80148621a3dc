// koy: phase diagrams from a data bank of minerals, gases and aqueous species.

#include <iostream>

#include <memory>

#include "diagram/composition_calculator.hpp"
#include "diagram/main_program.hpp"
#include "diagram/run_driver.hpp"
#include "platform/console.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"

int main(int argc, char** argv) {
  return platform::run_program([&] {
    platform::StreamConsole console(std::cin, std::cout);
    diagram::KoyRunHooks hooks;
    hooks.console = &console;
    hooks.calculator = [&console](diagram::CompositionContext& context) {
      return std::make_unique<diagram::CompositionCalculator>(context, &console);
    };
    diagram::KoyRun run(hooks);
    diagram::PlainCompletion completion(console);
    diagram::kelmsystem(platform::command_tail(argc, argv), run, completion, console);
  });
}
