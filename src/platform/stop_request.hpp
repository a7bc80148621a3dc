#pragma once
// ^C, a hang-up or a termination signal. The handler only notes the signal; the program ends at
// its next step by unwinding, with exit status 1, so that every file written so far is closed
// whole. A second signal before that step ends the program at once. This is the one owner of
// these signals and of what they note: a run without the terminal screens (batch runs, programs
// fed from a pipe) notes them through the guard of `run_program`, and the screens through a
// guard of their own while they are up, with what they must do in the handler besides.

#include <signal.h>

#include <array>

namespace platform {

/// What the terminal screens do in the handler besides noting a signal. Both run inside it, so
/// they may do only what a handler may (write, tcsetattr).
struct StopHooks {
  void (*noted)() = nullptr;  ///< after a first signal is noted: wakes a wait for keys
  void (*before_exit)() =
      nullptr;  ///< before a second signal ends the program: puts the terminal back
};

/// Notes the stop signals while it lives and puts back, when it ends, the actions and the note
/// that it found.
class StopSignals {
 public:
  /// SIGINT, SIGTERM and SIGHUP; a signal that was ignored when it was made (a run started with
  /// nohup, or in the background of a shell) stays ignored. SIGPIPE is ignored meanwhile, so
  /// that a closed pipe is a write that fails.
  StopSignals();
  /// The screens: SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (a terminal gone) are all noted,
  /// with the hooks.
  explicit StopSignals(StopHooks hooks);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  static constexpr std::size_t max_signals = 5;

  std::array<int, max_signals> signals_{};
  std::array<struct sigaction, max_signals> previous_{};
  std::array<bool, max_signals> installed_{};
  bool pipe_ignored_ = false;
  struct sigaction previous_pipe_ {};
  StopHooks previous_hooks_;
  int previous_noted_ = 0;
};

/// Whether a stop signal has been noted and not yet taken by `check_stop_request`.
bool stop_noted();

/// Throws ProgramStop with the interrupted status once a stop signal has been noted, and takes
/// the note.
void check_stop_request();

}  // namespace platform
