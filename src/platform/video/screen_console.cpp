/*
 * Sends records and echoed keystrokes to the adapter's video service one character at a time. The
 * spacing character that screen_text reports moves the cursor before a record's text, and the two
 * flags carry the cursor's state from one call to the next.
 */
#include "platform/video/screen_console.hpp"

#include "platform/errors.hpp"

namespace platform::video {

void ScreenConsole::teletype(std::uint8_t character) {
  Registers r;
  r.set_ah(video_function::teletype);
  r.set_al(character);
  r.set_bl(7);
  adapter_.video(r);
  at_line_start_ = character == 10 || character == 13;
}

void ScreenConsole::new_line() {
  teletype(13);
  teletype(10);
}

void ScreenConsole::clear() {
  Registers get;
  get.set_ah(video_function::video_state);
  adapter_.video(get);
  Registers scroll;
  scroll.set_ah(video_function::scroll_up);
  scroll.set_bh(7);
  scroll.set_dh(24);
  // The video state returns the column count in AH: 80 columns make 79 the right edge.
  scroll.set_dl(static_cast<std::uint8_t>(get.ah() - 1));
  adapter_.video(scroll);
  Registers home;
  home.set_ah(video_function::set_cursor);
  home.set_bh(get.bh());
  adapter_.video(home);
  at_line_start_ = true;
}

void ScreenConsole::write_record(std::string_view record) {
  char spacing = ' ';
  const std::string text = screen_text(record, &spacing);
  if (pending_prompt_) new_line();
  pending_prompt_ = false;
  switch (spacing) {
    case '1':
      clear();
      break;
    case '0':
      // Mid-line, the first new line only ends that line; the second leaves the blank one.
      if (!at_line_start_) new_line();
      new_line();
      break;
    case '+':
      teletype(13);
      break;
    default:
      if (!at_line_start_) new_line();
  }
  for (const char c : text) teletype(static_cast<std::uint8_t>(c));
  // The cursor stays behind the text, so that the answer is typed on the same line.
  if (spacing == '&') {
    pending_prompt_ = true;
  } else {
    new_line();
  }
  transcript_.push_back(text);
  if (transcript_.size() > kTranscript) transcript_.pop_front();
}

std::optional<std::string> ScreenConsole::read_line() {
  std::string line;
  for (;;) {
    // With no host attached, an empty key queue ends the input, and a partly typed line is
    // dropped.
    if (adapter_.host() == nullptr && adapter_.keys_waiting() == 0) return std::nullopt;
    const KeyStroke key = adapter_.read_key();
    if (key.character == 0) continue;
    if (key.character == 13) break;
    if (key.character == 8) {
      if (line.empty()) continue;
      line.pop_back();
      teletype(8);
      teletype(' ');
      teletype(8);
      continue;
    }
    // Enter and backspace are handled above, so they still work on a full line.
    if (line.size() >= kLine) {
      adapter_.sound();
      continue;
    }
    line.push_back(static_cast<char>(key.character));
    teletype(key.character);
  }
  pending_prompt_ = false;
  new_line();
  return line;
}

}  // namespace platform::video
