// quorvex: the pressure and temperature of one rock from the curves of its equilibria.
#include <iostream>
#include <string>

#include "averaging/program.hpp"
#include "platform/console.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"

int main(int argc, char** argv) {
  const std::string tail = platform::command_tail(argc, argv);
  platform::StreamConsole console(std::cin, std::cout);
  auto status = platform::ExitStatus::normal;
  const int code =
      platform::run_program([&] { status = averaging::run_quorvex(tail, console, std::cerr); });
  return code != 0 ? code : static_cast<int>(status);
}
