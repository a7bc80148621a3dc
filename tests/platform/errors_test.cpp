/*
 * Checks how a program body's ending becomes an exit status and a message on standard error.
 * run_program calls the body and turns whatever it throws into a status: 2 for input faults, 4 for
 * run-time and unexpected errors, and the carried status for a ProgramStop. Place and caller
 * details are added to an exception on its way up and are printed at the end.
 */
#include "platform/errors.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/clock.hpp"

namespace platform {
namespace {

using ::testing::HasSubstr;

TEST(RunProgram, EachEndingHasItsStatusAndMessage) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_program([] {}), 0);
  EXPECT_EQ(run_program([] {
              throw InputFault(std::vector<std::string>{" ***ERROR IN INPUT DATA", " LINE 2"},
                               RecordPlace{"Q88.MIN", 17, 3, "BAD"});
            }),
            2);
  EXPECT_EQ(run_program([] { throw InputFault("no place"); }), 2);
  EXPECT_EQ(run_program([] {
              // The chain starts with the routine given to the constructor, and add_caller appends
              // outwards, giving "write <- CURVE".
              RunTimeError e("a NaN cannot be written", "write");
              e.add_caller("CURVE");
              e.set_place_if_unknown(RecordPlace{"PLOT.DAT", 12, 8, ""});
              e.add_detail("P = 2000 bar, T = 500 C");
              throw e;
            }),
            4);
  EXPECT_EQ(run_program([] { throw ProgramStop{ExitStatus::interrupted}; }), 1);
  EXPECT_EQ(run_program([] { throw ProgramStop{}; }), 0);
  EXPECT_EQ(run_program([] { throw std::out_of_range("vector"); }), 4);
  // A thrown value that is no std::exception must still end with a status instead of
  // std::terminate.
  EXPECT_EQ(run_program([] { throw 42; }), 4);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr(" ***ERROR IN INPUT DATA\n LINE 2\nFile: Q88.MIN, unit 3, line 17\n"));
  // The next run's report follows directly, which shows that a fault without a place prints no
  // File line.
  EXPECT_THAT(err, HasSubstr("no place\nRun-time error: a NaN"));
  EXPECT_THAT(err, HasSubstr("Routine chain: write <- CURVE\nFile: PLOT.DAT, unit 8, record 12\n"
                             "P = 2000 bar, T = 500 C\n"));
  EXPECT_THAT(err, HasSubstr("Run-time error: vector"));
}

TEST(Errors, APlaceIsAddedOnlyWhereItIsUnknown) {
  InputFault fault("message", RecordPlace{"INNER", 3, 0, ""});
  // The innermost handler knows the place best, so a later one must not replace it.
  fault.set_place_if_unknown(RecordPlace{"OUTER", 9, 0, ""});
  EXPECT_EQ(fault.place()->file, "INNER");
  InputFault bare("message");
  bare.set_place_if_unknown(RecordPlace{"OUTER", 9, 0, ""});
  EXPECT_EQ(bare.place()->line, 9);
  EXPECT_STREQ(bare.what(), "message");
}

TEST(Clock, TimeOfDayHasElevenCharacters) {
  const std::string t = time_of_day();
  // Separators at 2, 5 and 8 in 11 characters leave two characters for each of the four parts.
  ASSERT_EQ(t.size(), 11U);
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[5], ':');
  EXPECT_EQ(t[8], '.');
}

}  // namespace
}  // namespace platform
