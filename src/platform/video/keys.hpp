#pragma once
// Turns the bytes a terminal sends into the keys of the PC keyboard. Time is an argument, so
// that a lone Escape is told from the start of an escape sequence by how long the next byte
// takes, and a test can say exactly how long that was.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/video/adapter.hpp"
#include "platform/video/scan_codes.hpp"

namespace platform::video {

class KeyParser {
 public:
  using Elapsed = std::chrono::nanoseconds;  ///< time since any fixed origin
  /// How long the byte after an Escape may take to count as part of one sequence. Terminals
  /// send a sequence in one write, so even over a network its bytes arrive together.
  static constexpr std::chrono::milliseconds kEscapeWait{25};
  /// A terminal's answer ("ESC [ ?" ...) may come in pieces; nobody types those bytes, so
  /// its rest is awaited longer before its bytes would count as typed.
  static constexpr std::chrono::milliseconds kReplyWait{1000};

  /// Takes bytes that arrived at `now`.
  void feed(std::string_view bytes, Elapsed now);
  /// Settles an incomplete sequence whose wait has run out at `now`: its bytes become keys.
  void advance(Elapsed now);
  /// When `advance` must next be called, while a sequence is incomplete.
  [[nodiscard]] std::optional<Elapsed> deadline() const;

  /// The next parsed key.
  std::optional<KeyStroke> next();
  /// Whether the terminal has answered the device-attributes query, and with sixel graphics.
  [[nodiscard]] std::optional<bool> sixel_reported() const { return sixel_; }

 private:
  void byte(std::uint8_t b);
  void ordinary(std::uint8_t b);
  void finish_csi();
  void finish_ss3(std::uint8_t final_byte);
  void flush_pending_as_keys();
  [[nodiscard]] Elapsed wait() const;
  void emit(std::uint8_t character, std::uint8_t scan_code) {
    keys_.push_back({character, scan_code});
  }
  void emit_extended(std::uint8_t scan_code) { emit(0, scan_code); }

  std::string pending_;  // an incomplete escape sequence, from its Escape on
  Elapsed last_byte_{};
  std::string utf8_;  // an incomplete UTF-8 character
  std::size_t utf8_length_ = 0;
  std::deque<KeyStroke> keys_;
  std::optional<bool> sixel_;
};

}  // namespace platform::video
