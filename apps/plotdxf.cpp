// plotdxf: a plot file into drawing files.

#include <iostream>

#include "dxf/converter.hpp"
#include "platform/console.hpp"
#include "platform/dos_path.hpp"
#include "platform/errors.hpp"

int main(int argc, char** argv) {
  return platform::run_program([&] {
    platform::StreamConsole console(std::cin, std::cout);
    dxf::plotdxf(console, platform::command_tail(argc, argv));
  });
}
