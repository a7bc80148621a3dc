#pragma once
// The terminal the program runs in: raw keyboard input with flow control off, the alternate
// screen, and a terminal put back as it was on every way out (normal end, quit, ^C, SIGTERM,
// hang-up, a fatal message, a run-time error; ^Z and fg leave and re-enter it). POSIX termios
// only.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/stop_request.hpp"
#include "platform/video/adapter.hpp"
#include "platform/video/keys.hpp"
#include "platform/video/presenter.hpp"

namespace platform::video {

using SteadyClockPoint = std::chrono::steady_clock::time_point;

/// Raw mode and the alternate screen for as long as the object lives.
class Terminal {
 public:
  /// Whether standard input and output are both a terminal.
  static bool available(int in_fd = 0, int out_fd = 1);

  Terminal(int in_fd = 0, int out_fd = 1);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void write(std::string_view bytes);
  /// What has been typed, waiting at most `timeout` for it (negative: until something comes).
  /// Returns early, with nothing, when a signal arrives. Throws a run-time error when the
  /// terminal has gone away.
  std::string read(std::chrono::milliseconds timeout);
  [[nodiscard]] TerminalSize size() const;

  /// Acts on the signals that arrived: ^C, SIGTERM, SIGQUIT, hang-up and a broken pipe end the
  /// program (status 1) by
  /// unwinding, so that files are closed and the terminal restored by destructors.
  void check_stop() const;
  /// True once after a resize or after the program came back from ^Z.
  bool take_redraw();

 private:
  int in_;
  int out_;
  /// The stop signals while the terminal is set up: a second one puts it back before the
  /// program ends.
  std::optional<StopSignals> stop_signals_;
};

/// The adapter shown on a terminal, and the terminal's keys typed into it. Drawing is paced by
/// the clock (at most some 30 frames a second) and waiting for a key sleeps in the kernel.
class TerminalScreen final : public AdapterHost {
 public:
  static constexpr std::chrono::milliseconds kFrame{33};
  static constexpr std::chrono::milliseconds kInputPoll{5};
  /// A sixel page is large; it is sent at most this often.
  static constexpr std::chrono::milliseconds kSixelFrame{250};
  /// How long a program that ends before the terminal has answered its device-attributes
  /// question waits for the answer, which would otherwise reach the shell as typed input.
  static constexpr std::chrono::milliseconds kAnswerWait{500};

  explicit TerminalScreen(Adapter& adapter, int in_fd = 0, int out_fd = 1);
  ~TerminalScreen() override;

  void poll(Adapter& adapter) override;
  void wait_for_key(Adapter& adapter) override;
  void show(Adapter& adapter) override { flush(adapter); }
  /// Draws what changed now, whatever the pace.
  void flush(Adapter& adapter);

 private:
  void take_input(Adapter& adapter, std::chrono::milliseconds timeout);
  /// Reads, and drops, what the terminal sends until its device-attributes answer is in.
  void await_attributes_answer();
  void paint_if_due(Adapter& adapter, SteadyClockPoint now);
  [[nodiscard]] KeyParser::Elapsed elapsed(SteadyClockPoint now) const { return now - start_; }

  Adapter& adapter_;
  Terminal terminal_;
  Presenter presenter_;
  KeyParser parser_;
  SteadyClockPoint start_;
  SteadyClockPoint last_input_{};
  SteadyClockPoint last_paint_{};
};

}  // namespace platform::video
