// quorvex: the pressure and temperature of one rock from the curves of its equilibria.
#include <iostream>
#include <string>
#include <vector>

#include "averaging/program.hpp"
#include "platform/console.hpp"
#include "platform/errors.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::StreamConsole console(std::cin, std::cout);
  auto status = platform::ExitStatus::normal;
  const int code =
      platform::run_program([&] { status = averaging::run_quorvex(args, console, std::cerr); });
  return code != 0 ? code : static_cast<int>(status);
}
