// koy: phase diagrams from a data bank of minerals, gases and aqueous species.

#include <iostream>

#include "diagram/main_program.hpp"
#include "diagram/run_driver.hpp"
#include "diagram/tracing/run_calculator.hpp"
#include "platform/console.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"

int main(int argc, char** argv) {
  return platform::run_program([&] {
    platform::StreamConsole console(std::cin, std::cout);
    diagram::KoyRunHooks hooks;
    hooks.console = &console;
    diagram::PlainTraceDisplay display;
    hooks.calculator = diagram::tracing_calculator(display);
    hooks.gibbs = diagram::fixed_point_gibbs();
    diagram::KoyRun run(hooks);
    diagram::PlainCompletion completion(console);
    diagram::kelmsystem(platform::command_tail(argc, argv), run, completion, console);
  });
}
