// Runs the koy executable in folders of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary folder, named from the process id and the test name, so
// tests running in parallel processes do not share files.
class KoyProgram : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("koy-program-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would otherwise bring its old files
    // into this test.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs koy with the arguments in `dir`, standard input closed; returns the exit status.
  int koy(const std::string& arguments) {
    // The cd comes first, so out.txt and err.txt land in `dir`, where file() looks for them.
    const std::string command = "cd '" + dir.string() + "' && '" KOY_BINARY_DIR "/apps/koy' " +
                                arguments + " < /dev/null > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code; a shell that did not exit normally gives
    // -1, which no expected status matches.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that cannot be opened reads as empty text, so a search in it finds nothing and the
  // expectation fails.
  std::string file(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(KoyProgram, MissingBatchFileIsStatusTwo) {
  EXPECT_EQ(koy("/B"), 2);
  EXPECT_NE(file("out.txt").find("Cannot open file BATCH.DAT - must be in correct path"),
            std::string::npos);
}

TEST_F(KoyProgram, BatchLineThatEndsEarlySaysWhy) {
  // The temporary stream is closed at the end of this statement, so the batch line is on disk
  // before koy starts.
  std::ofstream(dir / "batch.dat", std::ios::binary) << ",missing.res,,,\r\n";
  for (const char* name : {"KELMCON.FIG", "minerals.dat", "aqueous.dat"}) {
    fs::copy_file(fs::path(KOY_EXAMPLES_DIR) / name, dir / name);
  }
  EXPECT_EQ(koy("/b"), 2);
  EXPECT_NE(file("err.txt").find("batch.log has failures"), std::string::npos);
  const std::string log = file("batch.log");
  EXPECT_NE(log.find("Batch line 1 ended early:"), std::string::npos);
  EXPECT_NE(log.find("UNIT  5: CANNOT OPEN FILE missing.res"), std::string::npos);
}

}  // namespace
