#include "platform/stop_request.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <sstream>

#include "platform/console.hpp"
#include "platform/errors.hpp"

namespace platform {
namespace {

// ^C in a run without the screens: the body goes on to its next console record, which ends the
// program by unwinding with status 1 instead of the process dying in the middle of a write.
TEST(StopRequest, SignalInABatchBodyEndsAtTheNextRecordWithStatusOne) {
  std::istringstream in;
  std::ostringstream out;
  StreamConsole console(in, out);
  bool went_on = false;
  const int status = run_program([&] {
    console.write_record(" before");
    std::raise(SIGINT);
    console.write_record(" after");
    went_on = true;
  });
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(went_on);
  EXPECT_EQ(out.str(), "before\n");
}

TEST(StopRequest, TerminationAndHangUpStopAsWell) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    EXPECT_EQ(run_program([sig] {
                std::raise(sig);
                check_stop_request();
              }),
              1)
        << sig;
  }
  // Nothing noted: no stop, and the handlers are gone with the guard.
  EXPECT_EQ(run_program([] { check_stop_request(); }), 0);
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(StopRequest, AnIgnoredSignalStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  ::sigaction(SIGHUP, &ignore, &before);
  {
    const StopSignals guard;
    std::raise(SIGHUP);
    EXPECT_NO_THROW(check_stop_request());
  }
  ::sigaction(SIGHUP, &before, nullptr);
}

volatile std::sig_atomic_t g_woken = 0;  // NOLINT: set from the signal handler

// The screens note the stop signals with a guard of their own, inside that of the program: while
// it lives the signals go to its hooks too, and when it ends the program's guard is back as it
// was, with nothing noted.
TEST(StopRequest, AGuardOfTheScreensNotesWithItsHooksAndPutsTheOuterOneBack) {
  g_woken = 0;
  const StopSignals program;
  {
    const StopSignals screens(StopHooks{.noted = [] { g_woken = g_woken + 1; }});
    std::raise(SIGQUIT);
    EXPECT_TRUE(stop_noted());
    EXPECT_EQ(g_woken, 1);
  }
  EXPECT_FALSE(stop_noted());
  struct sigaction now {};
  ::sigaction(SIGQUIT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  ::sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  std::raise(SIGINT);
  EXPECT_THROW(check_stop_request(), ProgramStop);
  EXPECT_EQ(g_woken, 1);
}

}  // namespace
}  // namespace platform
