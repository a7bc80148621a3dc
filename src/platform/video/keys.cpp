/*
 * Turns the byte stream of a terminal into key strokes. feed passes bytes to a small state
 * machine: pending_ holds an unfinished escape sequence and utf8_ an unfinished character, so both
 * may be split across calls. Complete sequences become keys, or update sixel_ when the terminal
 * reports its abilities. Because a lone Escape looks like the start of a sequence, the caller has
 * to call advance once deadline has passed; next then takes finished keys in order.
 */
#include "platform/video/keys.hpp"

#include <vector>

#include "platform/video/cp437.hpp"

namespace platform::video {
namespace {

constexpr std::uint8_t kEscape = 27;

// The result has at least one value, so front() may be called on it: an empty body gives {0},
// "1;5" gives {1, 5}. Digits are ignored once a value reaches 100000, which keeps the int from
// overflowing. Other characters are skipped.
std::vector<int> parameters(std::string_view body) {
  std::vector<int> values{0};
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      if (values.back() < 100000) values.back() = values.back() * 10 + (c - '0');
    } else if (c == ';') {
      values.push_back(0);
    }
  }
  return values;
}

std::uint8_t tilde_key(int code) {
  switch (code) {
    case 1:
    case 7:
      return scan::home;
    case 2:
      return scan::insert;
    case 3:
      return scan::del;
    case 4:
    case 8:
      return scan::end;
    case 5:
      return scan::page_up;
    case 6:
      return scan::page_down;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<std::uint8_t>(scan::f1 + code - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      // The numbering skips 16, so F6 starts at 17: code 18 gives f1 + 6, which is F7. This needs
      // the scan codes of F1 to F10 to be consecutive.
      return static_cast<std::uint8_t>(scan::f1 + 5 + code - 17);
    case 23:
      return scan::f11;
    case 24:
      return scan::f12;
    default:
      return 0;
  }
}

std::uint8_t letter_key(char final_byte) {
  switch (final_byte) {
    case 'A':
      return scan::up;
    case 'B':
      return scan::down;
    case 'C':
      return scan::right;
    case 'D':
      return scan::left;
    case 'H':
      return scan::home;
    case 'F':
      return scan::end;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<std::uint8_t>(scan::f1 + (final_byte - 'P'));
    default:
      return 0;
  }
}

}  // namespace

void KeyParser::feed(std::string_view bytes, Elapsed now) {
  // Stale bytes are flushed first; otherwise a '[' typed long after Escape would be taken for the
  // start of a sequence.
  advance(now);
  for (const char c : bytes) {
    byte(static_cast<std::uint8_t>(c));
    last_byte_ = now;
  }
}

KeyParser::Elapsed KeyParser::wait() const {
  const bool reply = pending_.size() >= 3 && pending_[1] == '[' && pending_[2] == '?';
  return std::chrono::duration_cast<Elapsed>(reply ? kReplyWait : kEscapeWait);
}

void KeyParser::advance(Elapsed now) {
  if (!pending_.empty() && now - last_byte_ >= wait()) flush_pending_as_keys();
}

std::optional<KeyParser::Elapsed> KeyParser::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_byte_ + wait();
}

std::optional<KeyStroke> KeyParser::next() {
  if (keys_.empty()) return std::nullopt;
  const KeyStroke key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyParser::flush_pending_as_keys() {
  // An Escape that no sequence followed in time is the Escape key; what came after it is typed.
  const std::string bytes = pending_;
  pending_.clear();
  emit(kEscape, scan_code_of(kEscape));
  for (std::size_t i = 1; i < bytes.size(); ++i) ordinary(static_cast<std::uint8_t>(bytes[i]));
}

void KeyParser::byte(std::uint8_t b) {
  if (pending_.empty()) {
    if (b == kEscape) {
      pending_.push_back(static_cast<char>(b));
    } else {
      ordinary(b);
    }
    return;
  }
  if (pending_.size() == 1) {
    if (b == '[' || b == 'O') {
      pending_.push_back(static_cast<char>(b));
    } else if (b == kEscape) {
      // pending_ is left as it is and now stands for the second Escape, which may still begin a
      // sequence.
      emit(kEscape, scan_code_of(kEscape));  // the first of two Escapes
    } else {
      pending_.clear();
      emit(kEscape, scan_code_of(kEscape));
      ordinary(b);
    }
    return;
  }
  if (pending_[1] == 'O') {
    pending_.clear();
    finish_ss3(b);
    return;
  }
  // Control sequence: parameter and intermediate bytes, then one final byte.
  if (b >= 0x20 && b <= 0x3F) {
    // Past 64 bytes the input is dropped but still consumed up to its final byte, so an overlong
    // sequence neither grows the buffer nor shows up as typed text.
    if (pending_.size() < 64) pending_.push_back(static_cast<char>(b));
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    pending_.push_back(static_cast<char>(b));
    finish_csi();
    pending_.clear();
    return;
  }
  // A byte that cannot belong to a sequence: what came before was typed, and so is this.
  flush_pending_as_keys();
  // pending_ is empty now, so this call goes one level deep at most, and an Escape here starts a
  // new sequence.
  byte(b);
}

void KeyParser::finish_csi() {
  const char final_byte = pending_.back();
  // Cuts off Escape, '[' and the final byte. The view points into pending_, so byte clears that
  // only after this method returns.
  const std::string_view body(pending_.data() + 2, pending_.size() - 3);
  if (!body.empty() && body.front() == '?') {
    if (final_byte == 'c') {
      sixel_ = false;
      const auto values = parameters(body.substr(1));
      // The first value is the terminal's class, not a feature, and is skipped: "?62;4c" gives
      // {62, 4} and sets sixel_.
      for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] == 4) sixel_ = true;
      }
    }
    return;  // other reports of the terminal are not keys
  }
  if (final_byte == '~') {
    if (const auto key = tilde_key(parameters(body).front())) emit_extended(key);
    return;
  }
  if (final_byte == 'Z') {
    emit_extended(15);  // shift-tab
    return;
  }
  if (const auto key = letter_key(final_byte)) emit_extended(key);
}

void KeyParser::finish_ss3(std::uint8_t final_byte) {
  if (final_byte == 'M') {
    emit(13, scan_code_of(13));
    return;
  }
  if (const auto key = letter_key(static_cast<char>(final_byte))) emit_extended(key);
}

void KeyParser::ordinary(std::uint8_t b) {
  if (utf8_length_ > 0) {
    if ((b & 0xC0) == 0x80) {
      utf8_.push_back(static_cast<char>(b));
      if (utf8_.size() < utf8_length_) return;
      // The mask keeps the payload of the lead byte: 1Fh, 0Fh or 07h for lengths 2, 3 and 4. C3h
      // A9h gives 3 << 6 | 29h = E9h, an e with acute accent.
      char32_t c = static_cast<std::uint8_t>(utf8_[0]) & (0x7F >> utf8_length_);
      for (std::size_t i = 1; i < utf8_.size(); ++i) {
        c = (c << 6) | (static_cast<std::uint8_t>(utf8_[i]) & 0x3F);
      }
      utf8_.clear();
      utf8_length_ = 0;
      if (const auto code = unicode_to_cp437(c)) emit(*code, 0);
      return;
    }
    // The character was cut short: its bytes are dropped, and b is handled afresh.
    utf8_.clear();
    utf8_length_ = 0;
  }
  if (b >= 0xC0 && b < 0xF8) {
    utf8_length_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    utf8_.push_back(static_cast<char>(b));
    return;
  }
  if (b >= 0x80) return;  // a stray continuation byte
  switch (b) {
    case 0:
      return;
    case 127:
    case 8:
      emit(8, scan_code_of(8));
      return;  // both Backspace codes
    case 10:
      emit(13, scan_code_of(13));
      return;
    default:
      emit(b, scan_code_of(b));
  }
}

}  // namespace platform::video
