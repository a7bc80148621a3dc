// The adapter on a real terminal: a pseudo-terminal stands in for the user's.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/errors.hpp"
#include "platform/video/terminal.hpp"

namespace platform::video {
namespace {

struct PseudoTerminal {
  int master = -1;
  int slave = -1;
  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  void type(std::string_view bytes) const {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  /// What the program sent, collected until nothing more comes for a short while.
  [[nodiscard]] std::string drain() const {
    std::string out;
    char buffer[4096];
    pollfd fd{master, POLLIN, 0};
    while (::poll(&fd, 1, 50) > 0 && (fd.revents & POLLIN) != 0) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
};

// The next key, waiting at most two seconds, so that a lost key fails instead of hanging.
KeyStroke next_key(Adapter& adapter) {
  for (int i = 0; i < 400 && !adapter.key_available(); ++i) ::usleep(5000);
  if (!adapter.key_available()) {
    ADD_FAILURE() << "no key arrived";
    return {};
  }
  return adapter.read_key();
}

TEST(VideoTerminal, RawWhileItLivesAndRestoredAfter) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
  ASSERT_NE(before.c_lflag & ICANON, 0U);
  Adapter adapter;
  pty.type("p");  // typed before the program took the terminal
  usleep(20000);
  {
    TerminalScreen screen(adapter, pty.slave, pty.slave);
    EXPECT_EQ(next_key(adapter), (KeyStroke{'p', 25}));
    termios raw{};
    ::tcgetattr(pty.slave, &raw);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0U);
    EXPECT_EQ(raw.c_iflag & IXON, 0U);  // ^S and ^Q reach the program
    EXPECT_NE(raw.c_lflag & ISIG, 0U);
    const std::string opening = pty.drain();
    EXPECT_NE(opening.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(opening.find("\x1b[c"), std::string::npos);  // asks, and does not wait
    // The answer and the typed keys arrive mixed; keys come through in order, the answer not.
    pty.type("\x1b[?62;4c\x13q\x1b[6~");
    EXPECT_EQ(next_key(adapter), (KeyStroke{19, 31}));
    EXPECT_EQ(next_key(adapter), (KeyStroke{'q', 16}));
    EXPECT_EQ(next_key(adapter), (KeyStroke{0, 81}));
    // A lone Escape comes through once its short wait is over.
    pty.type("\x1b");
    EXPECT_EQ(next_key(adapter), (KeyStroke{27, 1}));
    Registers r;
    r.set_ah(0x09);
    r.set_al('K');
    r.set_bl(0x1F);
    r.cx = 1;
    adapter.video(r);
    screen.flush(adapter);
    EXPECT_NE(pty.drain().find("\x1b[0;97;44mK"), std::string::npos);
  }
  EXPECT_NE(pty.drain().find("\x1b[?1049l"), std::string::npos);
  termios after{};
  ::tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(adapter.host(), nullptr);
}

TEST(VideoTerminal, TheAttributesAnswerIsTakenBeforeTheTerminalIsGivenBack) {
  // A program that ends before it reads a key: the terminal's answer to the question asked at
  // the start comes late, and must not be left for the shell to read as typed input.
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  Adapter adapter;
  std::thread late;
  {
    TerminalScreen screen(adapter, pty.slave, pty.slave);
    late = std::thread([&pty] {
      ::usleep(100000);
      pty.type("\x1b[?1;2c");
    });
  }
  late.join();
  termios now{};
  ::tcgetattr(pty.slave, &now);
  now.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // so that input without a line end shows
  now.c_cc[VMIN] = 0;
  now.c_cc[VTIME] = 0;
  ::tcsetattr(pty.slave, TCSANOW, &now);
  char pending[64];
  EXPECT_EQ(::read(pty.slave, pending, sizeof pending), 0);
}

TEST(VideoTerminal, InterruptAndHangUpEndTheWait) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  Adapter adapter;
  {
    TerminalScreen screen(adapter, pty.slave, pty.slave);
    std::raise(SIGINT);
    try {
      adapter.read_key();
      ADD_FAILURE() << "the interrupt was not acted on";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.status, ExitStatus::interrupted);
    }
  }
  Adapter other;
  {
    TerminalScreen screen(other, pty.slave, pty.slave);
    static_cast<void>(pty.drain());
    ::close(pty.master);
    pty.master = -1;
    EXPECT_THROW(other.read_key(), RunTimeError);  // never a hang or a spin
  }
}

TEST(VideoTerminal, RestoredWhenTheProgramAborts) {
  PseudoTerminal pty;
  ASSERT_GE(pty.slave, 0);
  termios before{};
  ::tcgetattr(pty.slave, &before);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Adapter adapter;
    TerminalScreen screen(adapter, pty.slave, pty.slave);
    std::abort();
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_NE(pty.drain().find("\x1b[?1049l"), std::string::npos);
  termios after{};
  ::tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

}  // namespace
}  // namespace platform::video
