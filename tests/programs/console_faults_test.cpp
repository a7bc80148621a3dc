// The three programs when their console fails them: standard output a pipe that nobody reads,
// or closed, and a stop signal while a prompt waits for its answer. Each runs in a child
// process of its own, in a copy of the examples.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string program(const std::string& name) {
  return std::string(KOY_BINARY_DIR) + "/apps/" + name;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// How standard output of the child is set up.
enum class Output { unread_pipe, closed, file, pipe };

class ConsoleFaults : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("console-faults-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::copy(KOY_EXAMPLES_DIR, dir, fs::copy_options::recursive);
  }
  void TearDown() override {
    if (screen_ != -1) ::close(screen_);
    fs::remove_all(dir);
  }

  /// Starts a program in `dir`; standard input is `input` (a descriptor the child takes),
  /// standard error err.txt. With Output::pipe the screen is read by see() and close_screen().
  pid_t start(const std::vector<std::string>& argv, int input, Output output) {
    int pipe_ends[2] = {-1, -1};
    if (output == Output::unread_pipe || output == Output::pipe) {
      EXPECT_EQ(::pipe(pipe_ends), 0);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      ::dup2(input, STDIN_FILENO);
      const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, STDERR_FILENO);
      if (pipe_ends[1] != -1) ::dup2(pipe_ends[1], STDOUT_FILENO);
      if (pipe_ends[0] != -1) ::close(pipe_ends[0]);
      if (output == Output::closed) ::close(STDOUT_FILENO);
      if (output == Output::file) {
        const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
      }
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    if (pipe_ends[1] != -1) ::close(pipe_ends[1]);
    if (output == Output::unread_pipe) ::close(pipe_ends[0]);  // nobody will ever read it
    if (output == Output::pipe) screen_ = pipe_ends[0];
    return pid;
  }

  /// Reads the screen of the child until `text` has been shown.
  void see(const std::string& text) {
    char buffer[4096];
    while (shown_.find(text) == std::string::npos) {
      const ssize_t n = ::read(screen_, buffer, sizeof buffer);
      ASSERT_GT(n, 0) << "the screen ended before " << text << " was shown:\n" << shown_;
      shown_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void close_screen() {
    ::close(screen_);
    screen_ = -1;
  }

  /// The exit status, or minus the signal that killed the child.
  static int wait_for(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  /// Runs a program to its end with `replies` as standard input.
  int run(const std::vector<std::string>& argv, const std::string& replies, Output output) {
    std::ofstream(dir / "replies.txt", std::ios::binary) << replies;
    const int input = ::open((dir / "replies.txt").c_str(), O_RDONLY);
    const pid_t pid = start(argv, input, output);
    ::close(input);
    return wait_for(pid);
  }

  std::string file(const std::string& name) const { return read_file(dir / name); }

 private:
  int screen_ = -1;
  std::string shown_;
};

TEST_F(ConsoleFaults, QuorvexWhoseScreenClosesLosesNothingWritten) {
  ASSERT_EQ(run({program("koy"), "/B"}, "", Output::file), 0);
  int typed[2];
  ASSERT_EQ(::pipe(typed), 0);
  const pid_t pid = start({program("quorvex"), "/B"}, typed[0], Output::pipe);
  ::close(typed[0]);
  see("Input name of thermodynamic data file");
  ASSERT_EQ(::write(typed[1], "\n", 1), 1);
  see("Input X-axis value");
  close_screen();  // as `quorvex /B | head` does
  ASSERT_EQ(::write(typed[1], "\n\n", 2), 2);
  ::close(typed[1]);
  EXPECT_EQ(wait_for(pid), 4);
  EXPECT_THAT(file("err.txt"), HasSubstr("standard output cannot be written"));
  // What reached the files before is there, in whole records.
  const std::string avg = file("rocks.AVG");
  const std::string log = file("flog.dat");
  EXPECT_THAT(avg, HasSubstr("1: Grs + 2 Ky + Qz = 3 An"));
  EXPECT_THAT(log, HasSubstr("gm1.P1"));
  ASSERT_GE(avg.size(), 2U);
  ASSERT_GE(log.size(), 2U);
  EXPECT_EQ(avg.substr(avg.size() - 2), "\r\n");
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

TEST_F(ConsoleFaults, AnUnreadPipeOrAClosedScreenIsStatusFourForEveryProgram) {
  struct Case {
    std::vector<std::string> argv;
    std::string replies;
    Output output;
  };
  ASSERT_EQ(run({program("koy"), "/B"}, "", Output::file), 0);
  const std::vector<Case> cases{
      {{program("quorvex"), "/B"}, "\n\n\n", Output::unread_pipe},
      {{program("quorvex"), "/B"}, "\n\n\n", Output::closed},
      {{program("plotdxf"), "/1"}, "kash.plt\n\n\n0\n1\n", Output::unread_pipe},
      {{program("koy"), "/B"}, "", Output::unread_pipe},
      {{program("koy"), "/B"}, "", Output::closed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.argv, c.replies, c.output), 4) << c.argv[0];
    EXPECT_THAT(file("err.txt"), HasSubstr("standard output cannot be written")) << c.argv[0];
  }
  // The line in progress is not logged as a failure of its own: the console failed, not it.
  EXPECT_THAT(file("batch.log"), ::testing::Not(HasSubstr("ended early")));
}

TEST_F(ConsoleFaults, AStopSignalAtAPromptIsTheInterrupt) {
  struct Case {
    std::vector<std::string> argv;
    std::string prompt;
    int sig;
  };
  const std::vector<Case> cases{
      {{program("quorvex")}, "Input name of thermodynamic data file", SIGINT},
      {{program("plotdxf")}, "Name of input file?", SIGTERM},
      {{program("koy"), "/S", "/B"}, "Input #s of rxtns to compute", SIGHUP},
  };
  for (const Case& c : cases) {
    int typed[2];
    ASSERT_EQ(::pipe(typed), 0);
    const pid_t pid = start(c.argv, typed[0], Output::pipe);
    ::close(typed[0]);
    see(c.prompt);
    // A little more, so that the program waits in its read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, c.sig);
    // Should the signal have come just before the read began, the end of input ends the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::close(typed[1]);
    close_screen();
    EXPECT_EQ(wait_for(pid), 1) << c.argv[0];
    EXPECT_THAT(file("err.txt"), HasSubstr("Interrupted")) << c.argv[0];
    EXPECT_THAT(file("err.txt"), ::testing::Not(HasSubstr("end of input"))) << c.argv[0];
  }
  EXPECT_THAT(file("batch.log"), ::testing::Not(HasSubstr("end of input")));
}

}  // namespace
