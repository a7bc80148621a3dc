#pragma once
// Sequential text files of records. Records are written with CR LF; on reading, LF, CR LF, a
// last line without an end and a closing Ctrl-Z are all accepted. Reading never creates a file;
// an existing output keeps its contents until its first record is written.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.hpp"
#include "platform/record.hpp"

namespace platform {

/// One record read from a file, with the place it came from.
struct Record {
  std::string text;
  RecordPlace place;
};

/// The regular files that a run has open, so that an output that is the same file as an input
/// or another output is refused. A run owns one and passes it to every open; it must outlive the
/// files opened with it. A file is the same when its device and inode are, or, for one that does
/// not exist yet, when its absolute path is. Devices such as a terminal are not claimed.
class OpenFiles {
 public:
  /// How long a claim lasts once its file is closed or destroyed.
  enum class Keep {
    while_open,  ///< each file gives its claim back
    inputs,      ///< a file read stays claimed as long as this object; outputs give theirs back
    all,         ///< every file stays claimed as long as this object
  };
  /// `outer` holds the claims of the program around a run (batch.dat, batch.log, the list of
  /// a batch line); a claim here is refused against those too.
  explicit OpenFiles(Keep keep = Keep::while_open, const OpenFiles* outer = nullptr)
      : keep_(keep), outer_(outer) {}

  /// Records a file as opened for reading or writing. Returns false when the file is already
  /// open for writing, or when it is to be written and is already open at all; refusal() then
  /// says which. `name` is the file's name as the user gave it, for that message.
  bool claim(const std::filesystem::path& path, bool for_writing, std::string_view name = {});
  void release(const std::filesystem::path& path, bool for_writing);
  /// Claims an input ahead of its reading, so that no output of the run can be opened on it in
  /// the meantime: an existing regular file by DOS name. Always kept until this object goes.
  void hold_input(std::string_view dos_name);
  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  /// Why the last claim was refused, "NAME is the same file as OTHER", or why the last output
  /// was refused before its claim; empty when it was not.
  [[nodiscard]] const std::string& refusal() const { return refusal_; }
  /// Notes why an output is refused without a claim (a file that could not be written whole).
  void refuse(std::string why) { refusal_ = std::move(why); }

 private:
  struct Entry {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string path;  ///< for files that do not exist yet
    bool writing = false;
    bool kept = false;  ///< not given back when its file is closed
    std::string name;
  };
  [[nodiscard]] const Entry* conflict(const std::filesystem::path& path, bool for_writing) const;
  Keep keep_;
  const OpenFiles* outer_;
  std::vector<Entry> entries_;
  std::string refusal_;
};

/// A text file read record by record.
class TextInput {
 public:
  /// Opens an existing file by its DOS name; nullopt when there is none or it cannot be read
  /// (or when `files` refuses it). Never creates a file. The console ("CON:") is not a file:
  /// it gives nullopt too, and the caller reads the Console instead. The whole file is read
  /// at once; a closing Ctrl-Z, and anything but line ends after it, is not part of it.
  static std::optional<TextInput> open(std::string_view dos_name, int unit = 0,
                                       OpenFiles* files = nullptr);
  /// A file's contents given directly, for tests and for replayed answers.
  static TextInput from_text(std::string text, std::string name, int unit = 0);

  /// The next record, or nullopt at the end of the file.
  std::optional<Record> next();
  void rewind();
  /// Gives the record back, so that the next call of next() returns it again.
  void push_back(Record record);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int unit() const { return unit_; }
  /// The number of the last record returned (0 before the first).
  [[nodiscard]] long line() const { return line_; }
  [[nodiscard]] RecordPlace place() const;
  /// The file on this machine; empty for a text given directly.
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  TextInput(std::string contents, std::string name, int unit);
  std::string contents_;
  std::filesystem::path path_;
  std::shared_ptr<void> claim_;  ///< gives the claim back when the last copy goes
  std::size_t offset_ = 0;
  long line_ = 0;
  std::string name_;
  int unit_ = 0;
  std::vector<Record> pushed_;
};

/// A text file written record by record with CR LF. The file is created, or an existing one
/// emptied, only when the first record is written. A failed write or close throws RunTimeError.
class TextOutput {
 public:
  /// Prepares an output by DOS name. Returns nullopt when the file cannot be written (a folder,
  /// no permission, refused by `files` as the same file as another of the run) or when writing
  /// it could wait for ever (a named pipe, a socket: only regular files and character devices
  /// are written). The console ("CON:") is standard output, written with plain line ends.
  static std::optional<TextOutput> open(std::string_view dos_name, int unit = 0,
                                        OpenFiles* files = nullptr);
  TextOutput(TextOutput&&) noexcept;
  TextOutput& operator=(TextOutput&&) noexcept;
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;
  ~TextOutput();  ///< closes quietly; call close() to learn of a failure

  void write(std::string_view record);
  void write(const std::vector<std::string>& records);
  /// Writes the records of write_record(layout, values), each layout parsed once for the file.
  void write_record(std::string_view layout, const std::vector<FieldValue>& values);
  /// Flushes what is written so far, so that another program can read it whole.
  void flush();
  /// Closes the file and gives its claim back; writing after it is a programming error
  /// (std::logic_error), since it would empty the file again.
  void close();

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int unit() const { return unit_; }
  [[nodiscard]] long records_written() const { return records_; }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  TextOutput(std::filesystem::path path, std::string name, int unit, OpenFiles* files);
  void open_now();
  void give_back_claim();
  [[nodiscard]] RecordPlace where() const;
  std::filesystem::path path_;
  std::string name_;
  int unit_ = 0;
  OpenFiles* files_ = nullptr;
  std::FILE* file_ = nullptr;
  long records_ = 0;
  bool console_ = false;
  bool closed_ = false;
  LayoutCache layouts_;
};

/// Reads a whole file by DOS name; nullopt when it does not exist. Never creates it.
std::optional<std::string> read_whole_file(std::string_view dos_name);

}  // namespace platform
