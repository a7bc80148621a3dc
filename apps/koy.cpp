// koy: phase diagrams from a data bank of minerals, gases and aqueous species.

#include <iostream>
#include <string>
#include <vector>

#include "diagram/main_program.hpp"
#include "diagram/run_driver.hpp"
#include "diagram/setup/batch.hpp"
#include "frontend/front_end.hpp"
#include "frontend/primitives_display.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"
#include "platform/video/screen_console.hpp"
#include "platform/video/terminal.hpp"

namespace {

// Warnings of an interactive run, shown in the shell once the terminal is back.
struct ShownAfterwards {
  std::vector<std::string> lines;
  ~ShownAfterwards() {
    for (const std::string& line : lines) std::cerr << line << '\n';
  }
};

// An interactive run, or batch.dat in a terminal: the screens are drawn either way, and a batch
// run reads no key on the unit and completion screens.
void run_on_screens(const std::string& tail) {
  ShownAfterwards warnings;
  platform::video::Adapter adapter;
  platform::video::TerminalScreen terminal(adapter);
  frontend::screen::Primitives primitives(adapter);
  frontend::PrimitivesDisplay display(primitives);
  platform::video::ScreenConsole console(adapter);
  frontend::ScreenFrontEnd screens(display, [] { return platform::time_of_day(); });
  screens.keep_warnings_in(&warnings.lines);
  diagram::KoyRunHooks hooks;
  hooks.console = &console;
  hooks.questions = &screens;
  hooks.host = &screens;
  hooks.display = &screens.run_screens();
  diagram::KoyRun run(hooks);
  diagram::kelmsystem(tail, run, screens, console);
}

}  // namespace

int main(int argc, char** argv) {
  return platform::run_program([&] {
    const std::string tail = platform::command_tail(argc, argv);
    const bool batch = diagram::parse_command_tail(tail).batch;
    const bool terminal = platform::video::Terminal::available();
    if (!batch && !terminal) {
      throw platform::InputFault("koy needs a terminal for its screens; koy /B runs batch.dat");
    }
    if (terminal) {
      run_on_screens(tail);
      return;
    }
    // Batch without a terminal: plain lines on standard output.
    platform::StreamConsole console(std::cin, std::cout);
    diagram::KoyRunHooks hooks;
    hooks.console = &console;
    diagram::KoyRun run(hooks);
    diagram::PlainCompletion completion(console);
    diagram::kelmsystem(tail, run, completion, console);
  });
}
