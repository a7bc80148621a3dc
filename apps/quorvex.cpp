// quorvex: the pressure and temperature of one rock from the curves of its equilibria.

#include <iostream>

#include "averaging/program.hpp"
#include "platform/console.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"

int main(int argc, char** argv) {
  // A plot file that is refused ends the program with status 2 after the others are averaged.
  auto status = platform::ExitStatus::normal;
  const int code = platform::run_program([&] {
    platform::StreamConsole console(std::cin, std::cout);
    status = averaging::run_quorvex(platform::command_tail(argc, argv), console, std::cerr);
  });
  return code != 0 ? code : static_cast<int>(status);
}
