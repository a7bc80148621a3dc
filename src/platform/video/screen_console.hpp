#pragma once
// Units 5 and 6 on the adapter: screen records written as the video service's teletype writes
// them, answers typed with echo. The records stay in a transcript, so that what the run said
// can be shown again in the shell once the terminal is back to normal.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "platform/video/adapter.hpp"

namespace platform::video {

class ScreenConsole final : public Console {
 public:
  /// How many records the transcript keeps, the newest.
  static constexpr std::size_t kTranscript = 500;
  /// Longest answer line.
  static constexpr std::size_t kLine = 255;

  explicit ScreenConsole(Adapter& adapter) : adapter_(adapter) {}

  void write_record(std::string_view record) override;
  /// One typed line, shown as it is typed; nullopt when the keyboard input has ended.
  std::optional<std::string> read_line() override;

  /// The screen texts of the records written, oldest first.
  [[nodiscard]] const std::deque<std::string>& transcript() const { return transcript_; }

 private:
  void teletype(std::uint8_t character);
  void new_line();
  void clear();

  Adapter& adapter_;
  bool pending_prompt_ = false;
  bool at_line_start_ = true;
  std::deque<std::string> transcript_;
};

}  // namespace platform::video
