/*
 * Gives a test its own directory under the system's temporary path, with helpers that write and
 * read whole files by relative name. The object's lifetime is the directory's lifetime, so it must
 * outlive whatever uses the files.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "koy-platform-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer and the name
    // is only final afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same directory a second time, while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::string name(const std::string& relative) const {
    return (path_ / relative).string();
  }
  void write(const std::string& relative, const std::string& bytes) const {
    const auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes can be read back at
    // once.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string.
  [[nodiscard]] std::string read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing
