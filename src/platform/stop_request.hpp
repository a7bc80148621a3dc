#pragma once
// ^C, a hang-up or a termination signal in a run without the terminal screens (batch runs,
// programs fed from a pipe). The handler only notes the signal; the program ends at its next
// step by unwinding, with exit status 1, so that every file written so far is closed whole.
// While the terminal screens are up they handle these signals themselves.

namespace platform {

/// Notes SIGINT, SIGTERM and SIGHUP while it lives; a signal that was ignored when it was made
/// (a run started with nohup, or in the background of a shell) stays ignored. SIGPIPE is
/// ignored meanwhile, so that a closed pipe is a write that fails.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

/// Throws ProgramStop with the interrupted status once a stop signal has been noted.
void check_stop_request();

}  // namespace platform
