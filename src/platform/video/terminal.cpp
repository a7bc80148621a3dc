#include "platform/video/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/errors.hpp"

namespace platform::video {
namespace {

constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[H\x1b[2J";
constexpr std::string_view kLeave = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr std::string_view kAskAttributes = "\x1b[c";

// Faults that end the program at once: the terminal is put back before they take effect.
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What a signal handler needs to put the terminal back. A handler can reach nothing but
// process-wide values, so these are the one place of such state; they are set while a
// Terminal lives and only read by the handlers.
struct SignalShared {
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
  termios raw{};
  volatile std::sig_atomic_t redraw = 0;
  // A handler writes a byte here, so that a wait for the keyboard wakes up even when the
  // signal came just before the wait began.
  std::array<int, 2> wake{-1, -1};
  // The actions found when the Terminal began, put back when it ends; a fatal signal's
  // handler puts its own back at once and hands the signal on. The stop signals are noted by
  // StopSignals, with the hooks below.
  std::array<struct sigaction, kFatalSignals.size()> old_fatal{};
  struct sigaction old_tstp {};
  struct sigaction old_cont {};
  struct sigaction old_winch {};
};
SignalShared g_terminal;  // NOLINT: reached from signal handlers

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Async-signal-safe: tcsetattr and write only.
void leave_terminal() {
  write_all(g_terminal.out_fd, kLeave);
  ::tcsetattr(g_terminal.in_fd, TCSADRAIN, &g_terminal.saved);
}

void enter_terminal() {
  ::tcsetattr(g_terminal.in_fd, TCSANOW, &g_terminal.raw);  // keys typed ahead are kept
  write_all(g_terminal.out_fd, kEnter);
}

void wake_up() {
  const char byte = 1;
  if (g_terminal.wake[1] >= 0) static_cast<void>(::write(g_terminal.wake[1], &byte, 1));
}

extern "C" void on_fatal(int sig) {
  leave_terminal();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == sig) ::sigaction(sig, &g_terminal.old_fatal[i], nullptr);
  }
  // Delivered again, to the handler that was there before, once this one returns.
  ::raise(sig);
}

extern "C" void on_suspend(int /*sig*/) {
  const int saved_errno = errno;
  leave_terminal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  // Continued with fg.
  ::sigaction(SIGTSTP, &mine, nullptr);
  enter_terminal();
  g_terminal.redraw = 1;
  errno = saved_errno;
}

extern "C" void on_redraw(int /*sig*/) {
  g_terminal.redraw = 1;
}

void install(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, old);
}

}  // namespace

bool Terminal::available(int in_fd, int out_fd) {
  return ::isatty(in_fd) == 1 && ::isatty(out_fd) == 1;
}

Terminal::Terminal(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {
  termios saved{};
  if (::tcgetattr(in_, &saved) != 0)
    throw RunTimeError("the terminal cannot be set up", "Terminal");
  termios raw = saved;
  // No echo, no line editing, no flow control (so ^S and ^Q reach the program), no CR/LF
  // translation. Signals stay: ^C interrupts, ^Z suspends.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                        PARMRK | INPCK);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  g_terminal.in_fd = in_;
  g_terminal.out_fd = out_;
  g_terminal.saved = saved;
  g_terminal.raw = raw;
  g_terminal.redraw = 0;
  if (::pipe(g_terminal.wake.data()) == 0) {
    for (const int fd : g_terminal.wake) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  // A stop wakes a wait for keys; a second one puts the terminal back before the program ends.
  stop_signals_.emplace(StopHooks{.noted = wake_up, .before_exit = leave_terminal});
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    install(kFatalSignals[i], on_fatal, &g_terminal.old_fatal[i]);
  }
  install(SIGTSTP, on_suspend, &g_terminal.old_tstp);
  install(SIGCONT, on_redraw, &g_terminal.old_cont);
  install(SIGWINCH, on_redraw, &g_terminal.old_winch);
  enter_terminal();
  // The answer comes back with the typed keys and is parsed with them: asking never waits.
  write_all(out_, kAskAttributes);
}

Terminal::~Terminal() {
  leave_terminal();
  ::sigaction(SIGTSTP, &g_terminal.old_tstp, nullptr);
  ::sigaction(SIGCONT, &g_terminal.old_cont, nullptr);
  ::sigaction(SIGWINCH, &g_terminal.old_winch, nullptr);
  stop_signals_.reset();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    ::sigaction(kFatalSignals[i], &g_terminal.old_fatal[i], nullptr);
  }
  g_terminal.in_fd = g_terminal.out_fd = -1;
  for (int& fd : g_terminal.wake) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void Terminal::write(std::string_view bytes) {
  write_all(out_, bytes);
}

std::string Terminal::read(std::chrono::milliseconds timeout) {
  check_stop();
  std::array<pollfd, 2> fds{pollfd{in_, POLLIN, 0}, pollfd{g_terminal.wake[0], POLLIN, 0}};
  const int ready = ::poll(fds.data(), g_terminal.wake[0] >= 0 ? 2 : 1,
                           timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
  if (ready <= 0) return {};
  if (fds[1].revents != 0) {
    std::array<char, 16> drained{};
    while (::read(g_terminal.wake[0], drained.data(), drained.size()) > 0) {
    }
  }
  if (fds[0].revents == 0) return {};
  std::string bytes;
  std::array<char, 512> buffer{};
  for (;;) {
    const ssize_t n = ::read(in_, buffer.data(), buffer.size());
    if (n > 0) {
      bytes.append(buffer.data(), static_cast<std::size_t>(n));
      if (static_cast<std::size_t>(n) < buffer.size()) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // Readable, yet nothing to read (or an error): the terminal has gone. Waiting on would
    // spin, so this is the end of the keyboard input.
    if (bytes.empty())
      throw RunTimeError("end of keyboard input: the terminal has gone", "keyboard");
    break;
  }
  return bytes;
}

TerminalSize Terminal::size() const {
  winsize ws{};
  if (::ioctl(out_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {24, 80};
  return {ws.ws_row, ws.ws_col, ws.ws_xpixel, ws.ws_ypixel};
}

void Terminal::check_stop() const {
  if (stop_noted()) throw ProgramStop{ExitStatus::interrupted};
}

bool Terminal::take_redraw() {
  if (g_terminal.redraw == 0) return false;
  g_terminal.redraw = 0;
  return true;
}

// ---- the adapter on the terminal ----

TerminalScreen::TerminalScreen(Adapter& adapter, int in_fd, int out_fd)
    : adapter_(adapter), terminal_(in_fd, out_fd), start_(std::chrono::steady_clock::now()) {
  adapter_.attach(this);
}

TerminalScreen::~TerminalScreen() {
  adapter_.attach(nullptr);
  try {
    flush(adapter_);
    await_attributes_answer();
  } catch (...) {  // NOLINT: a destructor must not throw; the terminal is restored next
  }
}

void TerminalScreen::await_attributes_answer() {
  const auto end = std::chrono::steady_clock::now() + kAnswerWait;
  while (!parser_.sixel_reported()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    const std::string bytes =
        terminal_.read(std::chrono::ceil<std::chrono::milliseconds>(end - now));
    parser_.feed(bytes, elapsed(std::chrono::steady_clock::now()));
  }
}

void TerminalScreen::take_input(Adapter& adapter, std::chrono::milliseconds timeout) {
  const std::string bytes = terminal_.read(timeout);
  const auto now = std::chrono::steady_clock::now();
  last_input_ = now;
  parser_.feed(bytes, elapsed(now));
  parser_.advance(elapsed(now));
  while (const auto key = parser_.next()) adapter.type(*key);
  if (const auto sixel = parser_.sixel_reported()) presenter_.use_sixel(*sixel);
  terminal_.check_stop();
  if (terminal_.take_redraw()) presenter_.invalidate();
}

void TerminalScreen::paint_if_due(Adapter& adapter, SteadyClockPoint now) {
  if (!presenter_.changed(adapter)) return;
  const bool graphics_by_sixel =
      presenter_.uses_sixel() &&
      (adapter.hercules().showing_graphics() || !adapter.bios().geometry().text);
  if (now - last_paint_ < (graphics_by_sixel ? kSixelFrame : kFrame)) return;
  last_paint_ = now;
  terminal_.write(presenter_.render(adapter, terminal_.size()));
}

void TerminalScreen::flush(Adapter& adapter) {
  if (presenter_.changed(adapter)) {
    last_paint_ = std::chrono::steady_clock::now();
    terminal_.write(presenter_.render(adapter, terminal_.size()));
  }
}

void TerminalScreen::poll(Adapter& adapter) {
  const auto now = std::chrono::steady_clock::now();
  // Polls come from inner loops: the terminal is read and drawn only as often as it is due.
  if (now - last_input_ >= kInputPoll) take_input(adapter, std::chrono::milliseconds{0});
  paint_if_due(adapter, now);
}

void TerminalScreen::wait_for_key(Adapter& adapter) {
  while (adapter.keys_waiting() == 0) {
    flush(adapter);
    auto timeout = std::chrono::milliseconds{-1};
    if (const auto deadline = parser_.deadline()) {
      const auto left = *deadline - elapsed(std::chrono::steady_clock::now());
      timeout = std::max(std::chrono::milliseconds{0},
                         std::chrono::ceil<std::chrono::milliseconds>(left));
    }
    take_input(adapter, timeout);
  }
  flush(adapter);
}

}  // namespace platform::video
