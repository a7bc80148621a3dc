// Screen records and typed answers on the adapter.

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.hpp"
#include "platform/video/screen_console.hpp"

namespace platform::video {
namespace {

// Reads 80 cells and cuts trailing blanks. In a blank row find_last_not_of gives npos, and npos +
// 1 wraps to 0, so the whole string is erased and the result is empty.
std::string row(const Adapter& a, int r) {
  std::string s;
  for (int c = 0; c < 80; ++c) s.push_back(static_cast<char>(a.bios().cell(0, r, c).character));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST(VideoConsole, RecordsKeepTheirSpacingAndAnswersEcho) {
  Adapter adapter;
  ScreenConsole console(adapter);
  console.write_record(" FIRST LINE");
  console.write_record("0AFTER A BLANK");
  console.write_record("12.5 is data");
  console.write_record("&Answer: ");
  // The keys are queued before the read. The backspace removes the x, leaving "yes" both in the
  // answer and on the screen.
  adapter.type_text("yx\bes\r");
  EXPECT_EQ(console.read_line(), "yes");
  console.write_record(" NEXT");
  EXPECT_EQ(row(adapter, 0), "FIRST LINE");
  EXPECT_EQ(row(adapter, 1), "");
  EXPECT_EQ(row(adapter, 2), "AFTER A BLANK");
  EXPECT_EQ(row(adapter, 3), "12.5 is data");
  EXPECT_EQ(row(adapter, 4), "Answer: yes");
  EXPECT_EQ(row(adapter, 5), "NEXT");
  // A leading 1 clears the screen and starts at row 0, but the transcript keeps the records from
  // before.
  console.write_record("1NEW PAGE");
  EXPECT_EQ(row(adapter, 0), "NEW PAGE");
  EXPECT_EQ(row(adapter, 2), "");
  EXPECT_EQ(console.transcript().back(), "NEW PAGE");
  EXPECT_EQ(console.transcript().front(), "FIRST LINE");
  // The end of the keys at a prompt is a run-time error, not a hang.
  EXPECT_EQ(console.read_line(), std::nullopt);
  EXPECT_THROW(read_answer(console, "QUEST"), RunTimeError);
}

TEST(VideoConsole, TheScreenScrollsUnderManyRecords) {
  Adapter adapter;
  ScreenConsole console(adapter);
  for (int i = 1; i <= 30; ++i) console.write_record(" LINE " + std::to_string(i));
  // The last of 30 records stands in row 23, so row 0 holds number 30 - 23 = 7 and the first six
  // have scrolled away.
  EXPECT_EQ(row(adapter, 23), "LINE 30");
  EXPECT_EQ(row(adapter, 0), "LINE 7");
}

}  // namespace
}  // namespace platform::video
