/*
 * Checks text files read and written record by record, against real files in a temporary folder.
 * TextInput splits bytes into records and tracks their place; TextOutput delays touching the file
 * until the first record and reports failed writes at the latest on close. Both can register with
 * an OpenFiles, which refuses an output that is the same file as one already claimed. How long a
 * claim lasts depends on the Keep mode, so the order of opening, closing and destroying matters in
 * those tests.
 */
#include "platform/text_file.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.hpp"

namespace platform {
namespace {

using koy_test::TempFolder;

// Reads up to the end of the input, so the caller's object has nothing left afterwards unless it
// is rewound.
std::vector<std::string> all_records(TextInput& in) {
  std::vector<std::string> out;
  while (auto r = in.next()) out.push_back(r->text);
  return out;
}

TEST(TextInput, AcceptsEveryLineEndAndAClosingCtrlZ) {
  struct Case {
    const char* bytes;
    std::vector<std::string> records;
  };
  // A Ctrl-Z is dropped only where nothing but line ends and further Ctrl-Z characters follow. A
  // line end closes a record instead of starting another, so "A\n\n" has two records and "A\nB"
  // with or without a last line end also has two.
  const std::vector<Case> cases = {
      {"A\nB\n", {"A", "B"}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},
      {"A\nB\r", {"A", "B"}},
      {"A\r\n\x1a", {"A"}},
      {"A\r\nB\x1a", {"A", "B"}},
      {"A\r\n\x1a\r\n\x1a", {"A"}},
      {"A\x1a"
       "B\n",
       {"A\x1a"
        "B"}},  // not a closing Ctrl-Z: data
      {"A\n\n", {"A", ""}},
      {"\n", {""}},
      {"", {}},
      {"  X  \r\n", {"  X  "}},
  };
  for (const auto& c : cases) {
    auto in = TextInput::from_text(c.bytes, "T");
    EXPECT_EQ(all_records(in), c.records) << c.bytes;
  }
}

TEST(TextInput, CountsLinesAndGivesRecordsBack) {
  TempFolder tmp;
  tmp.write("BANK.DAT", "one\r\ntwo\r\nthree");
  auto in = TextInput::open(tmp.file("bank.dat"), 3);
  ASSERT_TRUE(in.has_value());
  auto first = in->next();
  auto second = in->next();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->place.line, 2);
  EXPECT_EQ(second->place.unit, 3);
  // Giving a record back also steps the line count back, from 2 to 1, so that reading it again
  // does not count it twice.
  in->push_back(*second);
  EXPECT_EQ(in->line(), 1);
  EXPECT_EQ(in->next()->text, "two");
  EXPECT_EQ(in->line(), 2);
  EXPECT_EQ(in->next()->text, "three");
  EXPECT_EQ(in->place().line, 3);
  EXPECT_FALSE(in->next().has_value());
  in->rewind();
  EXPECT_EQ(in->next()->text, "one");
  EXPECT_EQ(in->line(), 1);
}

TEST(TextInput, ReadingNeverCreates) {
  TempFolder tmp;
  EXPECT_FALSE(TextInput::open(tmp.file("RECIP.sln")).has_value());
  EXPECT_FALSE(read_whole_file(tmp.file("RECIP.sln")).has_value());
  EXPECT_FALSE(TextInput::open(tmp.path().string()).has_value());  // a folder
  // The console name is refused as an input file, though TextOutput accepts it.
  EXPECT_FALSE(TextInput::open("CON:").has_value());
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST(TextOutput, AnExistingFileKeepsItsContentsUntilTheFirstRecord) {
  TempFolder tmp;
  tmp.write("PLOT.DAT", "old contents\r\n");
  auto out = TextOutput::open(tmp.file("plot.dat"), 8);
  ASSERT_TRUE(out.has_value());
  // Opening alone must not truncate: a run that stops before its first record leaves the old file
  // whole.
  EXPECT_EQ(tmp.read("PLOT.DAT"), "old contents\r\n");
  out->write("first");
  // Each element is one record and the empty one is a blank line, which makes three records with
  // "first".
  out->write(std::vector<std::string>{"second", ""});
  out->close();
  EXPECT_EQ(tmp.read("PLOT.DAT"), "first\r\nsecond\r\n\r\n");
  EXPECT_EQ(out->records_written(), 3);
  // Writing after close is an error in the calling code, hence logic_error, and it must not reopen
  // and truncate the finished file.
  EXPECT_THROW(out->write("again"), std::logic_error);
  EXPECT_EQ(tmp.read("PLOT.DAT"), "first\r\nsecond\r\n\r\n");
}

TEST(TextOutput, RecordsByLayoutAreThoseOfWriteRecord) {
  // Each layout is parsed once for the file; alike layouts must not be taken for one another.
  TempFolder tmp;
  auto out = TextOutput::open(tmp.file("list.dat"));
  ASSERT_TRUE(out.has_value());
  // The first two layouts differ in one digit, and the first one returns with other values, so a
  // stored layout found under the wrong key would change the text.
  const std::vector<std::pair<std::string, std::vector<FieldValue>>> records = {
      {"(I5,F8.1)", {12LL, 2.25}},       {"(I5,F8.2)", {12LL, 2.25}},
      {"(I5,F8.1)", {-3LL, 1.0}},        {R"((/," THIS CURVE IS NUMBER ",I6))", {7LL}},
      {"(3F6.1)", {1.0, 2.0, 3.0, 4.0}},  // used again from its start, on a new record
  };
  std::string expected;
  for (const auto& [layout, values] : records) {
    out->write_record(layout, values);
    for (const std::string& r : write_record(layout, values)) expected += r + "\r\n";
  }
  out->close();
  EXPECT_EQ(tmp.read("list.dat"), expected);
  // I5 gives "   12" and F8.1 gives "     2.2", 13 characters in all. 2.25 is exact in binary, so
  // this is a true tie and goes to the even digit.
  EXPECT_EQ(tmp.read("list.dat").substr(0, 13), "   12     2.2");
}

TEST(TextOutput, AnOutputNeverWrittenIsNeverCreated) {
  TempFolder tmp;
  {
    // Closing without a record must not create the file, and neither must destruction without a
    // close, as in the next block.
    auto out = TextOutput::open(tmp.file("SUMMARY.DAT"));
    ASSERT_TRUE(out.has_value());
    out->close();
  }
  { auto out = TextOutput::open(tmp.file("RESTART.RES")); }
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST(TextOutput, RefusesWhatCannotBeWritten) {
  TempFolder tmp;
  std::filesystem::create_directory(tmp.path() / "folder");
  EXPECT_FALSE(TextOutput::open(tmp.file("folder")).has_value());
  // A missing parent folder is reported on opening, although the file itself would only be created
  // later.
  EXPECT_FALSE(TextOutput::open(tmp.file("missing/out.dat")).has_value());
  EXPECT_FALSE(TextOutput::open("").has_value());
}

TEST(TextOutput, TheConsoleIsStandardOutputNotAFile) {
  ::testing::internal::CaptureStdout();
  {
    auto out = TextOutput::open("con:", 7);
    ASSERT_TRUE(out.has_value());
    // The console gets a plain newline instead of the CR LF used in files, and the leading blank
    // is not taken as a spacing character.
    out->write(" SUMMARY");
    out->close();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " SUMMARY\n");
  EXPECT_FALSE(std::filesystem::exists("con:"));
  EXPECT_FALSE(std::filesystem::exists("CON"));
}

// Writes that the system refuses: the full device where there is one, and always a file under a
// file-size limit of 0 bytes (with SIGXFSZ ignored, the refused write fails with EFBIG).
void expect_failed_writes_are_run_time_errors(const std::string& name) {
  auto out = TextOutput::open(name, 7);
  ASSERT_TRUE(out.has_value()) << name;
  try {
    // 100000 records of 80 characters and a line end come to about 8 MB, so buffering cannot hide
    // the refusal for the whole loop.
    for (int k = 0; k < 100000; ++k) out->write(std::string(80, 'x'));
    out->close();
    FAIL() << name << " took everything";
  } catch (const RunTimeError& e) {
    ASSERT_TRUE(e.place().has_value());
    EXPECT_EQ(e.place()->unit, 7);
  }
  auto small = TextOutput::open(name);
  ASSERT_TRUE(small.has_value()) << name;
  // One short record stays in the buffer, so this write succeeds and only close can discover the
  // failure.
  small->write("one buffered record");
  EXPECT_THROW(small->close(), RunTimeError) << name;
}

TEST(TextOutput, AFailedWriteOrCloseIsARunTimeError) {
  if (std::filesystem::exists("/dev/full")) expect_failed_writes_are_run_time_errors("/dev/full");

  TempFolder tmp;
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ kills the process, so it must be ignored before the limit is lowered, and
  // its handler put back only after the limit is raised again.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small_files = saved;
  // Only the soft limit changes; an unprivileged process could not raise a lowered hard limit
  // again.
  small_files.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small_files), 0);
  expect_failed_writes_are_run_time_errors((tmp.path() / "LIMITED.OUT").string());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
}

TEST(OpenFiles, AnOutputMayNotBeAFileTheRunAlreadyHasOpen) {
  TempFolder tmp;
  tmp.write("Q88.MIN", "bank\n");
  // A hard link has another name and no link target to follow, so a comparison of paths alone
  // would miss that it is the same file.
  std::filesystem::create_hard_link(tmp.path() / "Q88.MIN", tmp.path() / "LINK.MIN");
  OpenFiles files;
  auto bank = TextInput::open(tmp.file("q88.min"), 3, &files);
  ASSERT_TRUE(bank.has_value());
  auto again = TextInput::open(tmp.file("Q88.MIN"), 4, &files);  // a second reader is fine
  EXPECT_TRUE(again.has_value());
  EXPECT_FALSE(TextOutput::open(tmp.file("Q88.MIN"), 7, &files).has_value());
  EXPECT_FALSE(TextOutput::open(tmp.file("LINK.MIN"), 7, &files).has_value());
  EXPECT_EQ(tmp.read("Q88.MIN"), "bank\n");

  auto listing = TextOutput::open(tmp.file("SUMMARY.DAT"), 7, &files);
  ASSERT_TRUE(listing.has_value());
  // Nothing has been written, so no file exists yet; the claim must hold for a name without a
  // file.
  EXPECT_FALSE(TextOutput::open(tmp.file("SUMMARY.DAT"), 8, &files).has_value());
  listing->write("x");
  EXPECT_FALSE(TextInput::open(tmp.file("summary.dat"), 5, &files).has_value());
  // With the default mode, close gives the claim back, and the same file can then be read.
  listing->close();
  EXPECT_TRUE(TextInput::open(tmp.file("summary.dat"), 5, &files).has_value());

  // Both readers must go before the file can be overwritten, since each holds a claim on it.
  bank.reset();
  again.reset();
  auto overwrite = TextOutput::open(tmp.file("Q88.MIN"), 7, &files);
  EXPECT_TRUE(overwrite.has_value());
  overwrite.reset();
  EXPECT_EQ(files.size(), 0U);
}

TEST(OpenFiles, CopiesOfAnInputHoldTheClaimUntilTheLastGoes) {
  TempFolder tmp;
  tmp.write("ROCK.CMP", "x\n");
  OpenFiles files;
  auto in = TextInput::open(tmp.file("ROCK.CMP"), 15, &files);
  ASSERT_TRUE(in.has_value());
  // The copy shares the claim, so resetting the original does not free the file. Assigning another
  // input over the copy does.
  auto copy = *in;
  in.reset();
  EXPECT_FALSE(TextOutput::open(tmp.file("ROCK.CMP"), 7, &files).has_value());
  copy = TextInput::from_text("", "none");
  EXPECT_TRUE(TextOutput::open(tmp.file("ROCK.CMP"), 7, &files).has_value());
}

TEST(TextOutput, RefusesAPipeThatWouldWaitForAReader) {
  TempFolder tmp;
  // Opening a pipe for writing normally blocks until a reader comes, so the refusal has to come
  // before such an open. It is checked by exact name, by other case and through a link.
  ASSERT_EQ(::mkfifo(tmp.file("kash.plt").c_str(), 0600), 0);
  std::filesystem::create_symlink(tmp.path() / "kash.plt", tmp.path() / "link.plt");
  OpenFiles files;
  for (const char* name : {"kash.plt", "KASH.PLT", "link.plt"}) {
    EXPECT_FALSE(TextOutput::open(tmp.file(name), 8, &files).has_value()) << name;
    EXPECT_NE(files.refusal().find("is no regular file"), std::string::npos) << name;
  }
  EXPECT_FALSE(TextInput::open(tmp.file("kash.plt"), 3, &files).has_value());
  // A device that takes records without a reader is written as before.
  auto null = TextOutput::open("/dev/null", 7, &files);
  ASSERT_TRUE(null.has_value());
  null->write("record");
  null->close();
}

TEST(OpenFiles, ClaimsKeptForTheRunAndTheProgramAroundIt) {
  TempFolder tmp;
  tmp.write("SOLID.SLN", "models\n");
  tmp.write("GM1.CMP", "rock\n");
  tmp.write("batch.dat", ",x,,,\n");
  // Each output name here leads to an input through a symbolic or hard link, so writing to it
  // would destroy that input.
  std::filesystem::create_symlink(tmp.path() / "SOLID.SLN", tmp.path() / "kash.sum");
  std::filesystem::create_hard_link(tmp.path() / "GM1.CMP", tmp.path() / "gm1.p1");
  std::filesystem::create_symlink(tmp.path() / "batch.dat", tmp.path() / "batch.log");

  OpenFiles program;
  auto batch = TextInput::open(tmp.file("BATCH.DAT"), 21, &program);
  ASSERT_TRUE(batch.has_value());
  // The run also checks the claims of the program around it: batch.log is refused because of a
  // claim held only by the outer object.
  OpenFiles run(OpenFiles::Keep::all, &program);
  EXPECT_FALSE(TextOutput::open(tmp.file("batch.log"), 11, &run).has_value());
  EXPECT_EQ(run.refusal(), tmp.file("batch.log") + " is the same file as " + tmp.file("BATCH.DAT"));

  // A file read is still claimed once it is read and closed; so is one held ahead of reading.
  { EXPECT_TRUE(TextInput::open(tmp.file("solid.sln"), 15, &run).has_value()); }
  // hold_input claims the file without an open reader; a missing file leaves no claim, so an
  // output may take that name.
  run.hold_input(tmp.file("gm1.cmp"));
  run.hold_input(tmp.file("missing.cmp"));  // nothing to hold
  EXPECT_FALSE(TextOutput::open(tmp.file("kash.sum"), 7, &run).has_value());
  EXPECT_FALSE(TextOutput::open(tmp.file("gm1.p1"), 8, &run).has_value());
  EXPECT_TRUE(TextOutput::open(tmp.file("missing.cmp"), 8, &run).has_value());
  // A successful open leaves no refusal text, even though the two opens before it were refused.
  EXPECT_TRUE(run.refusal().empty());

  // An output closed is still claimed: a second one of that name is refused.
  {
    auto plot = TextOutput::open(tmp.file("gm2.p1"), 8, &run);
    ASSERT_TRUE(plot.has_value());
    plot->write("first rock");
    plot->close();
  }
  EXPECT_FALSE(TextOutput::open(tmp.file("GM2.P1"), 8, &run).has_value());
  EXPECT_EQ(tmp.read("SOLID.SLN"), "models\n");
  EXPECT_EQ(tmp.read("GM1.CMP"), "rock\n");
  EXPECT_EQ(tmp.read("gm2.p1"), "first rock\r\n");

  // Keep::inputs: a file read stays claimed, an output gives its claim back.
  OpenFiles averaging(OpenFiles::Keep::inputs);
  { EXPECT_TRUE(TextInput::open(tmp.file("gm1.cmp"), 15, &averaging).has_value()); }
  { EXPECT_TRUE(TextOutput::open(tmp.file("rocks.avg"), 7, &averaging).has_value()); }
  // The name gm1.p1 is a hard link to the input just read, whose claim outlives its reader;
  // rocks.avg can be opened twice because its first claim ended.
  EXPECT_FALSE(TextOutput::open(tmp.file("gm1.p1"), 7, &averaging).has_value());
  EXPECT_TRUE(TextOutput::open(tmp.file("rocks.avg"), 7, &averaging).has_value());
}

}  // namespace
}  // namespace platform
