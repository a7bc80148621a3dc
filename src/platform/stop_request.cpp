#include "platform/stop_request.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/errors.hpp"

namespace platform {
namespace {

constexpr std::array<int, 3> kBatchSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 5> kScreenSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// Reached from the signal handler, so necessarily process-wide: the note, set by the handler
// and read by check_stop_request and stop_noted, and the hooks of the guard that lives.
volatile std::sig_atomic_t g_stop_noted = 0;  // NOLINT
StopHooks g_hooks;                            // NOLINT

extern "C" void note_stop(int sig) {
  if (g_stop_noted != 0) {
    // Asked twice: the program did not reach a point where it could stop in order.
    if (g_hooks.before_exit != nullptr) g_hooks.before_exit();
    ::_exit(static_cast<int>(ExitStatus::interrupted));
  }
  g_stop_noted = sig;
  const int saved_errno = errno;
  if (g_hooks.noted != nullptr) g_hooks.noted();
  errno = saved_errno;
}

}  // namespace

StopSignals::StopSignals() : previous_hooks_(g_hooks), previous_noted_(g_stop_noted) {
  g_stop_noted = 0;
  g_hooks = {};
  // A closed pipe on standard output is a failed write that the console reports, not a death.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  pipe_ignored_ = ::sigaction(SIGPIPE, &ignore, &previous_pipe_) == 0;
  struct sigaction action {};
  action.sa_handler = note_stop;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kBatchSignals.size(); ++i) {
    signals_[i] = kBatchSignals[i];
    if (::sigaction(signals_[i], nullptr, &previous_[i]) != 0) continue;
    if (previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = ::sigaction(signals_[i], &action, nullptr) == 0;
  }
}

StopSignals::StopSignals(StopHooks hooks)
    : previous_hooks_(g_hooks), previous_noted_(g_stop_noted) {
  g_stop_noted = 0;
  g_hooks = hooks;
  struct sigaction action {};
  action.sa_handler = note_stop;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kScreenSignals.size(); ++i) {
    signals_[i] = kScreenSignals[i];
    installed_[i] = ::sigaction(signals_[i], &action, &previous_[i]) == 0;
  }
}

StopSignals::~StopSignals() {
  if (pipe_ignored_) ::sigaction(SIGPIPE, &previous_pipe_, nullptr);
  for (std::size_t i = 0; i < signals_.size(); ++i) {
    if (installed_[i]) ::sigaction(signals_[i], &previous_[i], nullptr);
  }
  g_hooks = previous_hooks_;
  g_stop_noted = previous_noted_;
}

bool stop_noted() {
  return g_stop_noted != 0;
}

void check_stop_request() {
  if (g_stop_noted != 0) {
    g_stop_noted = 0;
    throw ProgramStop{ExitStatus::interrupted};
  }
}

}  // namespace platform
