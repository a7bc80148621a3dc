#include "platform/stop_request.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "platform/errors.hpp"

namespace platform {
namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// Reached from a signal handler, so necessarily process-wide: set by the handler, read by
// check_stop_request.
volatile std::sig_atomic_t g_stop_noted = 0;   // NOLINT
std::array<struct sigaction, 3> g_previous{};  // NOLINT
std::array<bool, 3> g_installed{};             // NOLINT
struct sigaction g_previous_pipe {};           // NOLINT

extern "C" void note_stop(int sig) {
  // Asked twice: the program did not reach a point where it could stop in order.
  if (g_stop_noted != 0) ::_exit(static_cast<int>(ExitStatus::interrupted));
  g_stop_noted = sig;
}

}  // namespace

StopSignals::StopSignals() {
  g_stop_noted = 0;
  // A closed pipe on standard output is a failed write that the console reports, not a death.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &g_previous_pipe);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = note_stop;
    sigemptyset(&action.sa_mask);
    g_installed[i] = false;
    if (::sigaction(kStopSignals[i], nullptr, &g_previous[i]) != 0) continue;
    if (g_previous[i].sa_handler == SIG_IGN) continue;
    g_installed[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
  }
}

StopSignals::~StopSignals() {
  ::sigaction(SIGPIPE, &g_previous_pipe, nullptr);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (g_installed[i]) ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
    g_installed[i] = false;
  }
}

void check_stop_request() {
  if (g_stop_noted != 0) {
    g_stop_noted = 0;
    throw ProgramStop{ExitStatus::interrupted};
  }
}

}  // namespace platform
