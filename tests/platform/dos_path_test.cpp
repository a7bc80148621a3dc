/*
 * Checks the translation of DOS-style names to files on a case-sensitive system. Lookups run
 * against real files in a temporary folder, while the cleaning, joining and splitting of names are
 * checked as pure text. Both accept either separator and ignore trailing blanks.
 */
#include "platform/dos_path.hpp"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.hpp"

namespace platform {
namespace {

using koy_test::TempFolder;

TEST(DosPath, FindsExistingNamesWhateverTheirCase) {
  TempFolder tmp;
  tmp.write("BATCH.DAT", "b");
  tmp.write("Runs/gm1.P1", "p");
  const std::string root = tmp.path().string();
  EXPECT_EQ(find_dos_path(root + "/batch.dat"), tmp.path() / "BATCH.DAT");
  EXPECT_EQ(find_dos_path(root + "\\RUNS\\GM1.p1"), tmp.path() / "Runs" / "gm1.P1");
  EXPECT_EQ(find_dos_path(root + "/runs/gm1.p1  "), tmp.path() / "Runs" / "gm1.P1");
  // A closing dot with no extension behind it is dropped before the lookup.
  EXPECT_EQ(find_dos_path(root + "/BATCH.DAT."), tmp.path() / "BATCH.DAT");
  EXPECT_TRUE(dos_file_exists(root + "/Batch.Dat"));
  EXPECT_FALSE(dos_file_exists(root + "/runs"));  // a folder is not a file
  // A missing part, and all behind it, is kept as written: a new file gets the user's name.
  EXPECT_EQ(find_dos_path(root + "/runs/New.Out"), tmp.path() / "Runs" / "New.Out");
  EXPECT_EQ(find_dos_path(root + "/none/BATCH.DAT"), tmp.path() / "none" / "BATCH.DAT");
}

TEST(DosPath, AnExactMatchWins) {
  TempFolder tmp;
  // The three names differ only in case, so they are separate files only on a case-sensitive file
  // system. In byte order capitals come first: ROCK.CMP, Rock.Cmp, rock.cmp.
  tmp.write("rock.cmp", "lower");
  tmp.write("ROCK.CMP", "upper");
  tmp.write("Rock.Cmp", "mixed");
  const std::string root = tmp.path().string();
  EXPECT_EQ(find_dos_path(root + "/ROCK.CMP"), tmp.path() / "ROCK.CMP");
  EXPECT_EQ(find_dos_path(root + "/rock.cmp"), tmp.path() / "rock.cmp");
  // No exact match: the first in name order, whatever order the folder lists them in.
  EXPECT_EQ(find_dos_path(root + "/rOCK.cmp"), tmp.path() / "ROCK.CMP");
}

TEST(DosPath, NamesAsTheUserWritesThem) {
  // Trailing blanks go first, then a closing dot, so "NAME. " gives "NAME". A part that is only
  // dots names a folder and has to survive, as in "DIR\\.".
  const std::pair<const char*, const char*> cleaned[] = {
      {"PLOT.DAT   ", "PLOT.DAT"},
      {"NAME.", "NAME"},
      {"NAME. ", "NAME"},
      {"A\\B\\C.D", "A/B/C.D"},
      {"..", ".."},
      {".", "."},
      {"..\\", "../"},
      {"DIR\\.", "DIR/."},
      {"", ""},
  };
  for (const auto& [in, out] : cleaned) EXPECT_EQ(clean_dos_name(in), out) << in;
  // The colon is optional and case does not matter, but any other text around CON makes an
  // ordinary name.
  for (const char* con : {"CON:", "con:", "CON", "Con:   "}) EXPECT_TRUE(is_console_name(con));
  for (const char* other : {"CON.DAT", "CONSOLE", " CON:x", ""}) {
    EXPECT_FALSE(is_console_name(other)) << other;
  }
}

TEST(DosPath, JoinedNamesAreNeverCut) {
  const std::string folder = "C:\\PETROLOGY\\PROJECTS\\GREENSCHIST-FACIES\\RUN-2024\\";
  // Blanks are trimmed from the folder and the name before joining, and no separator is added: 50
  // characters of folder and 18 of file name give 68.
  const std::string joined = join_name(folder + "   ", "GARNET-BIOTITE ", ".AVG");
  EXPECT_EQ(joined, folder + "GARNET-BIOTITE.AVG");
  EXPECT_GT(joined.size(), 40U);
  EXPECT_EQ(join_name("", "PLOT", "1.dxf"), "PLOT1.dxf");
}

// Dots in folder names must not count: "../run.1/PLOT" comes back unchanged. Separators stay as
// written, unlike in clean_dos_name.
TEST(DosPath, TheBaseEndsAtADotBehindTheLastSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"PLOT.DAT", "PLOT"},
      {"..\\RUN.1\\PLOT.DAT", "..\\RUN.1\\PLOT"},
      {"../run.1/PLOT", "../run.1/PLOT"},
      {"data.v2/gm1.p1  ", "data.v2/gm1"},
      {"PLOT", "PLOT"},
      {"C:\\A.B\\C", "C:\\A.B\\C"},
  };
  for (const auto& [name, base] : cases) EXPECT_EQ(base_name(name), base) << name;
}

TEST(DosPath, CommandTail) {
  const char* argv[] = {"koy", "/B", "/s"};
  // The program name is left out and each argument gets one blank in front, with its case kept.
  EXPECT_EQ(command_tail(3, argv), " /B /s");
  EXPECT_EQ(command_tail(1, argv), "");
}

}  // namespace
}  // namespace platform
