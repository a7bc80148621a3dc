/*
 * Checks how printer-style records, whose first character may control spacing, become console
 * lines. One part gives screen_text single records. The others drive StreamConsole over string
 * streams, so a test can compare exact output, line ends included. Reading and writing share
 * state: an open prompt is ended by an answer or by the next record.
 */
#include "platform/console.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/errors.hpp"

namespace platform {
namespace {

// A leading 0 or 1 is ambiguous: "0THE DIAGRAM" loses its digit, but "0.25", "1." and "100
// reactions" keep theirs, because a point or digit follows.
TEST(ScreenText, DropsTheSpacingCharacterButKeepsData) {
  struct Case {
    const char* record;
    const char* shown;
    char spacing;
  };
  const Case cases[] = {
      {" CALCULATING", "CALCULATING", ' '},
      {"0THE DIAGRAM", "THE DIAGRAM", '0'},
      {"1  REACTION: A = B", "  REACTION: A = B", '1'},
      {"+overprint", "overprint", '+'},
      {"&Enter a name: ", "Enter a name: ", '&'},
      {"0", "", '0'},
      {"", "", ' '},
      // Data in the first column is shown whole.
      {"Calculation completed.", "Calculation completed.", ' '},
      {"UNIT 3: CANNOT OPEN FILE", "UNIT 3: CANNOT OPEN FILE", ' '},
      {"12.5 kbar", "12.5 kbar", ' '},
      {"0.25", "0.25", ' '},
      {"100 reactions", "100 reactions", ' '},
      {"1.", "1.", ' '},
      {"7 phases", "7 phases", ' '},
      {"-3.2", "-3.2", ' '},
      {"**CMP FILE END**", "**CMP FILE END**", ' '},
  };
  for (const auto& c : cases) {
    // No case expects '?', so a call that leaves the spacing unset fails.
    char spacing = '?';
    EXPECT_EQ(screen_text(c.record, &spacing), c.shown) << '"' << c.record << '"';
    EXPECT_EQ(spacing, c.spacing) << '"' << c.record << '"';
  }
}

TEST(StreamConsole, WritesPlainLinesAndKeepsPromptsOnTheLine) {
  std::istringstream in("answer\r\nlast");
  std::ostringstream out;
  StreamConsole console(in, out);
  console.write_record(" first");
  console.write_record("0second");
  console.write_record("&Name: ");
  EXPECT_EQ(console.read_line(), "answer");
  // The answer to the first prompt adds no line end to the output. This second prompt is not
  // answered, so the next record must first end its line.
  console.write_record("&Again: ");
  console.write_record(" unanswered prompt ends its line");
  EXPECT_EQ(console.read_line(), "last");
  EXPECT_EQ(console.read_line(), std::nullopt);
  EXPECT_EQ(out.str(), "first\n\nsecond\nName: Again: \nunanswered prompt ends its line\n");
}

TEST(StreamConsole, EndOfInputAtAPromptIsARunTimeError) {
  std::istringstream in("only\n");
  std::ostringstream out;
  StreamConsole console(in, out);
  EXPECT_EQ(read_answer(console, "QUEST"), "only");
  try {
    read_answer(console, "QUEST");
    FAIL();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.routines().front(), "QUEST");
  }
}

// A closed pipe sets the stream's error state; the console then ends the program, whichever
// of its calls meets the failure first.
TEST(StreamConsole, AStreamThatCannotBeWrittenIsTheConsoleLost) {
  std::istringstream in("answer\n");
  std::ostringstream out;
  StreamConsole console(in, out);
  out.setstate(std::ios::badbit);
  EXPECT_THROW(console.write_record(" lost"), ConsoleLost);
  // An answer is waiting in the input, yet the read must still report the failed output.
  EXPECT_THROW(console.read_line(), ConsoleLost);
}

}  // namespace
}  // namespace platform
