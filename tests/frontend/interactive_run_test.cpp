// The real program in a pseudo-terminal: a diagram set up by keys from the title to the
// completion screen, its plot file against the same run in batch, and the terminal put back.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path koy_program = fs::path(KOY_BINARY_DIR) / "apps" / "koy";

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path fresh_copy_of_examples(const std::string& tag) {
  const fs::path folder =
      fs::temp_directory_path() / ("koy-pty-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::copy(KOY_EXAMPLES_DIR, folder, fs::copy_options::recursive);
  return folder;
}

/// koy on the slave side of a pseudo-terminal of 80 x 24.
class PtyProgram {
 public:
  explicit PtyProgram(const fs::path& folder, const char* argument = nullptr) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string slave_name = ::ptsname(master_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      const int slave = ::open(slave_name.c_str(), O_RDWR);
      winsize size{};
      size.ws_row = 24;
      size.ws_col = 80;
      ::ioctl(slave, TIOCSWINSZ, &size);
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(slave, 2);
      if (::chdir(folder.c_str()) != 0) ::_exit(127);
      ::execl(koy_program.c_str(), "koy", argument, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  [[nodiscard]] bool started() const { return master_ >= 0 && pid_ > 0; }

  /// Reads what the program wrote for `period`.
  void drain(std::chrono::milliseconds period) {
    const auto end = std::chrono::steady_clock::now() + period;
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  /// Waits until the screen output holds `text` (or the time is up). The terminal is sent only
  /// the cells that changed, so the texts looked for hold no blank.
  bool wait_for(const std::string& text, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (output_.find(text, seen_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      drain(20ms);
    }
    seen_ = output_.find(text, seen_) + text.size();
    return true;
  }
  /// Types keys, then lets the program take them in.
  void type(const std::string& keys) {
    for (char c : keys) {
      ASSERT_EQ(::write(master_, &c, 1), 1);
      drain(c == '\x1b' ? 150ms : 15ms);  // a lone Escape is told apart by its pause
    }
  }
  void arrow(char letter) {
    const std::string sequence = std::string("\x1b[") + letter;
    ASSERT_EQ(::write(master_, sequence.data(), sequence.size()),
              static_cast<ssize_t>(sequence.size()));
    drain(30ms);
  }
  /// Waits for the end; the exit status, or -1 when it did not end in time.
  int wait_exit(std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      drain(20ms);
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        drain(50ms);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -1;
  }
  /// Plays a key script: characters as typed, and in braces {D} {U} {L} {R} the arrows, {N} page
  /// down, {W:text} a wait until the screen shows the text.
  bool play(std::string_view script) {
    for (std::size_t k = 0; k < script.size(); ++k) {
      if (script[k] != '{') {
        type(std::string(1, script[k]));
        continue;
      }
      const std::size_t close = script.find('}', k);
      const std::string_view code = script.substr(k + 1, close - k - 1);
      k = close;
      if (code.size() == 1 && std::string_view("DULR").find(code[0]) != std::string_view::npos) {
        arrow("BADC"[std::string_view("DULR").find(code[0])]);
      } else if (code == "N") {
        type("\x1b[6~");
      } else if (code.substr(0, 2) == "W:" && !wait_for(std::string(code.substr(2)))) {
        return false;
      }
    }
    return true;
  }
  [[nodiscard]] const std::string& output() const { return output_; }
  [[nodiscard]] int master() const { return master_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string output_;
  std::size_t seen_ = 0;
};

int batch_run(const fs::path& folder, const std::string& restart_field,
              const std::string& list_field = "") {
  std::ofstream(folder / "batch.dat") << "," << restart_field << ",,," << list_field << "\r\n";
  const std::string command = "cd '" + folder.string() + "' && '" + koy_program.string() +
                              "' /B > koy.out 2>&1 < /dev/null";
  return std::system(command.c_str());
}

TEST(InteractiveRun, KeysFromTitleToCompletionGiveTheBatchCurvesAndRestoreTheTerminal) {
  ASSERT_TRUE(fs::exists(koy_program)) << koy_program;
  const fs::path folder = fresh_copy_of_examples("keys");
  PtyProgram koy(folder);
  ASSERT_TRUE(koy.started());

  ASSERT_TRUE(koy.wait_for("ASSIGNMENT"));
  koy.type("\x1b");  // the unit names as configured
  ASSERT_TRUE(koy.wait_for("T-xCO2"));
  koy.type("\x1b");  // P-T
  ASSERT_TRUE(koy.wait_for("OPTIONS"));
  koy.type("K AL SI O H\r");
  koy.arrow('B');
  koy.type("250.\r850.\r1.\r\x1b");
  ASSERT_TRUE(koy.wait_for("ANDALUSITE"));
  // Data-bank order: ANDALUSITE, COESITE, ..., SILLIMANITE, WATER, OXYGEN GAS, HYDROGEN GAS.
  koy.type("\r\r-");
  for (int k = 0; k < 11; ++k) koy.type("\r\r");
  koy.type("--\x1b");
  ASSERT_TRUE(koy.wait_for("mica"));
  koy.type("\x1b");
  ASSERT_TRUE(koy.wait_for("exits", 60s));
  koy.type("\x1b");
  EXPECT_EQ(koy.wait_exit(), 0);

  const std::string& out = koy.output();
  const std::size_t entered = out.rfind("\x1b[?1049h");
  const std::size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_TRUE(entered == std::string::npos || left > entered);

  const std::string plot = slurp(folder / "PLOT.DAT");
  EXPECT_GT(plot.size(), 1000U);
  // The same diagram in batch, from the sample's restart file and from the new one.
  const fs::path batch = fresh_copy_of_examples("batch");
  ASSERT_EQ(batch_run(batch, "kash.res"), 0);
  EXPECT_EQ(slurp(batch / "kash.plt"), plot);
  fs::copy_file(folder / "RESTART.RES", batch / "replay.res");
  ASSERT_EQ(batch_run(batch, "replay.res"), 0);
  EXPECT_EQ(slurp(batch / "replay.plt"), plot);
  fs::remove_all(folder);
  fs::remove_all(batch);
}

TEST(InteractiveRun, ARockWithSolutionModelsSetUpByKeysGivesTheBatchCurves) {
  // The schist's rock as it is, and with a block that fixes a(Qz) = 0.5: the keys give the
  // curves of the same rock in batch, there named on the restart file or in a composition list.
  struct Case {
    std::string rock;
    std::string list;
    std::string batch_plot;
  };
  const Case cases[] = {{"gm1.cmp", "", "schist.plt"}, {"fixed.cmp", "fixed.lst", "fixed.p1"}};
  const auto add_fixed_rock = [](const fs::path& folder) {
    std::ofstream(folder / "fixed.cmp", std::ios::binary)
        << slurp(folder / "gm1.cmp") << "FIXE\nQUARTZ=0.5\nENDFIX\n";
    std::ofstream(folder / "fixed.lst", std::ios::binary) << "fixed.cmp\r\n";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rock);
    const fs::path folder = fresh_copy_of_examples("models");
    add_fixed_rock(folder);
    PtyProgram koy(folder);
    ASSERT_TRUE(koy.started());
    ASSERT_TRUE(koy.wait_for("ASSIGNMENT"));
    koy.type("\x1b");
    ASSERT_TRUE(koy.wait_for("T-xCO2"));
    koy.type("\x1b");
    ASSERT_TRUE(koy.wait_for("OPTIONS"));
    koy.type("K CA FE MG AL SI O H\r");
    koy.type("2000.\r12000.\r400.\r900.\r1.\r");
    koy.arrow('B');  // X(CO2) -> the routines
    koy.arrow('B');
    koy.arrow('B');
    koy.arrow('B');  // -> the plot options
    koy.arrow('C');
    koy.type("\r\x1b");  // metastable reactions too
    ASSERT_TRUE(koy.wait_for("ALMANDINE"));
    // The phases of the rock among the 58 of the bank, on two pages.
    const std::vector<int> chosen = {2, 5, 6, 25, 30, 41, 43, 45, 47};
    for (int phase = 1; phase <= 45; ++phase) {
      if (std::find(chosen.begin(), chosen.end(), phase) != chosen.end()) {
        koy.type("\r\r");
      } else {
        koy.arrow('B');
      }
    }
    ASSERT_EQ(::write(koy.master(), "\x1b[6~", 4), 4);  // PgDn: phase 46
    koy.arrow('B');
    koy.type("\r\r\x1b");
    ASSERT_TRUE(koy.wait_for("Garnet"));
    koy.type("a1");  // all models on, and Garnet with its second option
    koy.type("2\r\x1b");
    koy.type(c.rock + "\r");
    ASSERT_TRUE(koy.wait_for("exits", 60s));
    koy.type("\x1b");
    EXPECT_EQ(koy.wait_exit(), 0);

    const std::string plot = slurp(folder / "PLOT.DAT");
    const fs::path batch = fresh_copy_of_examples("models-batch");
    add_fixed_rock(batch);
    ASSERT_EQ(batch_run(batch, "schist.res", c.list), 0);
    EXPECT_EQ(slurp(batch / c.batch_plot), plot);
    fs::copy_file(folder / "RESTART.RES", batch / "replay.res");
    ASSERT_EQ(batch_run(batch, "replay.res"), 0);
    EXPECT_EQ(slurp(batch / "replay.plt"), plot);
    fs::remove_all(folder);
    fs::remove_all(batch);
  }
}

// The phase keys of a restart file's answers: include ("0"), remove ("1") or project ("3").
std::string phase_keys(std::string_view codes) {
  std::string keys;
  for (char c : codes) keys += c == '0' ? "\r\r" : c == '3' ? "p\r" : "{D}";
  return keys;
}

TEST(InteractiveRun, EveryDiagramTypeSetUpByKeysGivesTheBatchCurves) {
  struct Case {
    std::string sample;  // the restart file of the same diagram
    std::string script;
    // A replay of the mixture diagrams computes the reactions recorded in the restart file, and
    // its last digits may differ from the enumerated run's: it is held against the replay of
    // the sample run's own new restart file.
    bool replay_as_sample_replay = false;
  };
  const std::string start = "{W:ASSIGNMENT}\x1b{W:T-xCO2}";
  const std::vector<Case> cases = {
      {"marble-tx.res",
       start + "{R}\x1b{W:OPTIONS}CA MG SI\r2000.\r350.\r800.\r.001\r.999\r\x1b" +
           "{W:AKERMANITE}" + phase_keys("11110011001011011000000011") + "\x1b",
       true},
      {"marble-px.res",
       start + "{R}{R}\x1b{W:OPTIONS}CA MG SI\r550.\r500.\r8000.\r.01\r.99\r\x1b" +
           "{W:AKERMANITE}" + phase_keys("11110011001011011000000011") + "\x1b",
       true},
      {"silica-t.res", start + "{D}\x1b{W:OPTIONS}MG SI O H\r2000.\r200.\r700.\r-5.\r0.\r1.\r\x1b" +
                           "{W:Variables}" + phase_keys("1001100010311") + "xQUARTZ\r\x1b"},
      {"silica-p.res", start + "{D}{R}\x1b{W:OPTIONS}MG SI O H\r500.\r500.\r10000.\r-4.\r0.\r1.\r" +
                           "\x1b{W:Variables}" + phase_keys("1001100010311") + "xQUARTZ\r\x1b"},
      {"leaching.res", start +
                           "{L}\x1b{W:OPTIONS}K AL SI O H E\r1000.\r250.\r-4.\r-1.\r0.\r8.\r1.\r" +
                           "\x1b{W:ANDALUSITE}" + phase_keys("111001100101311111") +
                           "xSIO2_AQ\ryK+/H+\r\x1b{W:mica}\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    const fs::path folder = fresh_copy_of_examples("type-" + c.sample);
    PtyProgram koy(folder);
    ASSERT_TRUE(koy.started());
    ASSERT_TRUE(koy.play(c.script + "{W:exits}\x1b"));
    ASSERT_EQ(koy.wait_exit(), 0);
    const std::string plot = slurp(folder / "PLOT.DAT");
    const fs::path batch = fresh_copy_of_examples("type-batch-" + c.sample);
    ASSERT_EQ(batch_run(batch, c.sample), 0);
    const std::string base = c.sample.substr(0, c.sample.find('.'));
    const bool same = slurp(batch / (base + ".plt")) == plot;
    EXPECT_TRUE(same) << "the plot files differ: " << (folder / "PLOT.DAT") << " and "
                      << (batch / (base + ".plt"));
    std::string replay_target = plot;
    if (c.replay_as_sample_replay) {
      fs::copy_file(batch / (base + ".lrs"), batch / "sample-replay.res");
      ASSERT_EQ(batch_run(batch, "sample-replay.res"), 0);
      replay_target = slurp(batch / "sample-replay.plt");
    }
    fs::copy_file(folder / "RESTART.RES", batch / "replay.res");
    ASSERT_EQ(batch_run(batch, "replay.res"), 0);
    const bool replayed = slurp(batch / "replay.plt") == replay_target;
    EXPECT_TRUE(replayed) << "the replayed plot file differs: " << (batch / "replay.plt");
    EXPECT_GT(plot.size(), 500U);
    if (!same || !replayed) continue;  // kept for a look
    fs::remove_all(folder);
    fs::remove_all(batch);
  }
}

TEST(InteractiveRun, ARestartThatFailsGivenBackToTheConsoleGoesOnByKeys) {
  const fs::path folder = fresh_copy_of_examples("restart-back");
  PtyProgram koy(folder);
  ASSERT_TRUE(koy.started());
  ASSERT_TRUE(koy.wait_for("ASSIGNMENT"));
  koy.type("\x12");  // ^R, with no RESTART.RES to replay
  ASSERT_TRUE(koy.wait_for("reassign"));
  ASSERT_TRUE(koy.play("{D}{D}con:\r\x1b"));
  ASSERT_TRUE(koy.wait_for("T-xCO2"));  // the diagram type is asked for by keys
  koy.type("\x1b");
  EXPECT_TRUE(koy.wait_for("OPTIONS"));
  fs::remove_all(folder);
}

TEST(InteractiveRun, AReplayedRunHasTheAxisTitlesOfItsDiagram) {
  const fs::path folder = fresh_copy_of_examples("replay-titles");
  std::string config = slurp(folder / "KELMCON.FIG");
  config.replace(0, config.find('\n'), "EGA,GRAPH");  // the live graph from the first curve
  std::ofstream(folder / "KELMCON.FIG", std::ios::binary) << config;
  // A T-X run that takes long enough for its graph to reach the terminal.
  fs::copy_file(fs::path(KOY_EXAMPLES_DIR) / ".." / "bench" / "bench-fluid.res",
                folder / "fluid.res");
  PtyProgram koy(folder);
  ASSERT_TRUE(koy.started());
  ASSERT_TRUE(koy.wait_for("ASSIGNMENT"));
  ASSERT_TRUE(koy.play("{D}{D}fluid.res\r\x1b{W:T-xCO2}\x1b"));
  ASSERT_TRUE(koy.wait_for("exits", 60s));
  koy.type("\x1b");
  EXPECT_EQ(koy.wait_exit(), 0);
  // A T-X diagram: X (CO2) along the bottom, the temperature written down the left edge.
  const std::string& out = koy.output();
  EXPECT_NE(out.find("(CO2)"), std::string::npos);
  EXPECT_EQ(out.find("Temperature(C)"), std::string::npos);
  EXPECT_EQ(out.find("Pressure"), std::string::npos);
  fs::remove_all(folder);
}

TEST(InteractiveRun, BatchInATerminalShowsTheScreensAndWritesWhatItWritesWithout) {
  const fs::path folder = fresh_copy_of_examples("batch-screens");
  PtyProgram koy(folder, "/B");
  ASSERT_TRUE(koy.started());
  EXPECT_EQ(koy.wait_exit(60s), 0);  // no key is typed
  const std::string& out = koy.output();
  for (const char* seen : {"ASSIGNMENT", "CALCULATION", "COMPLETE"}) {
    EXPECT_NE(out.find(seen), std::string::npos) << seen;
  }
  EXPECT_NE(out.rfind("\x1b[?1049l"), std::string::npos);  // the terminal given back

  const fs::path plain = fresh_copy_of_examples("batch-plain");
  const std::string command =
      "cd '" + plain.string() + "' && '" + koy_program.string() + "' /B > koy.out 2>&1 < /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  fs::remove(plain / "koy.out");
  std::size_t compared = 0;
  for (const auto& entry : fs::directory_iterator(plain)) {
    const fs::path name = entry.path().filename();
    ASSERT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(slurp(folder / name), slurp(entry.path())) << name;
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<std::size_t>(
                          std::distance(fs::directory_iterator(folder), fs::directory_iterator{})));
  fs::remove_all(folder);
  fs::remove_all(plain);
}

TEST(InteractiveRun, WithoutATerminalTheScreensAreRefused) {
  ASSERT_TRUE(fs::exists(koy_program));
  const fs::path folder = fresh_copy_of_examples("noterm");
  const std::string command =
      "cd '" + folder.string() + "' && '" + koy_program.string() + "' > koy.out 2>&1 < /dev/null";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(slurp(folder / "koy.out").find("terminal"), std::string::npos);
  EXPECT_EQ(slurp(folder / "koy.out").find('\x1b'), std::string::npos);
  fs::remove_all(folder);
}

}  // namespace
