/*
 * Loads text files whole and hands them out record by record, and writes records to files or
 * standard output, while a table of claims refuses an open that would have one file written and
 * used elsewhere at the same time. An input is looked up, read into memory and then claimed; its
 * records are cut from the stored text, so the file itself is open only during the load. An output
 * claims its path when opened but creates the file at its first write. Both give their claims back
 * through a plain pointer to the table, so the table must outlive them.
 */
#include "platform/text_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/dos_path.hpp"

namespace platform {

namespace {

constexpr char ctrl_z = '\x1a';

// Neither flag is set when stat fails, as for a file yet to be created. The path is filled in for
// existing files too, because claims are compared by it as well.
struct FileIdentity {
  bool regular = false;  ///< an existing regular file, known by device and inode
  bool other = false;    ///< an existing file that is not regular: a device, a pipe
  unsigned long long device = 0;
  unsigned long long inode = 0;
  std::string path;  ///< absolute, for a file that does not exist yet
};

FileIdentity identify(const std::filesystem::path& path) {
  FileIdentity id;
  struct stat st {};
  // stat follows symbolic links, so a link and its target get the same device and inode.
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) {
      id.regular = true;
      id.device = static_cast<unsigned long long>(st.st_dev);
      id.inode = static_cast<unsigned long long>(st.st_ino);
    } else {
      id.other = true;
    }
  }
  // Made absolute first: a relative name of which no part exists would otherwise stay relative,
  // and differ from the same file's name once it has been created.
  std::error_code ec;
  const auto absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  id.path = ec ? path.lexically_normal().string() : absolute.string();
  return id;
}

std::string system_reason() {
  return std::strerror(errno);
}

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> slurp(const std::filesystem::path& path) {
  std::error_code ec;
  // Checked before fopen, which would wait on a named pipe until a writer came.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string contents;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) contents.append(buffer, n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and a partly
  // read file must not pass for a whole one.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return contents;
}

// A closing Ctrl-Z ends the text; only line ends (or more Ctrl-Z) may follow it.
void drop_closing_ctrl_z(std::string& contents) {
  const auto z = contents.find(ctrl_z);
  if (z == std::string::npos) return;
  const std::string_view after = std::string_view(contents).substr(z);
  // The first Ctrl-Z decides: "A\r\n\x1a\r\n" becomes "A\r\n", but "A\x1aB" keeps every byte,
  // since text follows the mark.
  if (after.find_first_not_of("\x1a\r\n") == std::string_view::npos) contents.resize(z);
}

}  // namespace

// ---- OpenFiles ----

const OpenFiles::Entry* OpenFiles::conflict(const std::filesystem::path& path,
                                            bool for_writing) const {
  const FileIdentity id = identify(path);
  if (id.other) return nullptr;
  // Claims in the enclosing tables count too, so a nested table cannot reuse a file that an outer
  // one holds for writing.
  for (const OpenFiles* files = this; files; files = files->outer_) {
    for (const auto& e : files->entries_) {
      const bool same =
          (id.regular && e.inode != 0 && e.device == id.device && e.inode == id.inode) ||
          e.path == id.path;
      // Two readers may share a file; a clash needs a writer on at least one side.
      if (same && (e.writing || for_writing)) return &e;
    }
  }
  return nullptr;
}

bool OpenFiles::claim(const std::filesystem::path& path, bool for_writing, std::string_view name) {
  const std::string shown = name.empty() ? path.string() : std::string(name);
  refusal_.clear();
  if (const Entry* other = conflict(path, for_writing)) {
    refusal_ = shown + " is the same file as " + other->name;
    return false;
  }
  const FileIdentity id = identify(path);
  // Devices and pipes succeed without an entry, so they can be claimed any number of times.
  if (id.other) return true;
  // A kept entry is passed over by release and goes on blocking writers after its reader or writer
  // is gone.
  const bool kept = keep_ == Keep::all || (keep_ == Keep::inputs && !for_writing);
  entries_.push_back(Entry{id.device, id.inode, id.path, for_writing, kept, shown});
  return true;
}

// Enters an input as a kept claim without opening it or testing for a conflict; a console name or
// a missing file is silently passed over.
void OpenFiles::hold_input(std::string_view dos_name) {
  if (is_console_name(dos_name)) return;
  const std::filesystem::path path = find_dos_path(dos_name);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
  const FileIdentity id = identify(path);
  entries_.push_back(Entry{id.device, id.inode, id.path, false, true, clean_dos_name(dos_name)});
}

void OpenFiles::release(const std::filesystem::path& path, bool for_writing) {
  const FileIdentity id = identify(path);
  const auto given_back = [&](const Entry& e) { return !e.kept && e.writing == for_writing; };
  // The path is tried first because a file claimed before it existed was entered with inode 0, and
  // only its path still matches once it has been created. One call removes one entry, so a second
  // reader of the same file keeps its own claim.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path == id.path && given_back(*it)) {
      entries_.erase(it);
      return;
    }
  }
  if (!id.regular) return;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->inode != 0 && it->device == id.device && it->inode == id.inode && given_back(*it)) {
      entries_.erase(it);
      return;
    }
  }
}

// ---- TextInput ----

TextInput::TextInput(std::string contents, std::string name, int unit)
    : contents_(std::move(contents)), name_(std::move(name)), unit_(unit) {
  drop_closing_ctrl_z(contents_);
}

std::optional<TextInput> TextInput::open(std::string_view dos_name, int unit, OpenFiles* files) {
  if (files) files->refuse({});
  if (is_console_name(dos_name)) return std::nullopt;
  const std::filesystem::path path = find_dos_path(dos_name);
  // An unreadable file returns before the claim, so no entry is left behind for it.
  auto contents = slurp(path);
  if (!contents) return std::nullopt;
  if (files && !files->claim(path, false, clean_dos_name(dos_name))) return std::nullopt;
  TextInput input(std::move(*contents), clean_dos_name(dos_name), unit);
  input.path_ = path;
  if (files) {
    // The pointer is null, but a shared_ptr runs its deleter all the same when the last owner
    // goes. Copies of the input therefore share one claim, released once.
    input.claim_ =
        std::shared_ptr<void>(nullptr, [files, path](void*) { files->release(path, false); });
  }
  return input;
}

TextInput TextInput::from_text(std::string text, std::string name, int unit) {
  return TextInput(std::move(text), std::move(name), unit);
}

std::optional<Record> TextInput::next() {
  // Records put back come out last in, first out, ahead of the stored text: to replay 5 and 6,
  // push 6 and then 5.
  if (!pushed_.empty()) {
    Record r = std::move(pushed_.back());
    pushed_.pop_back();
    line_ = r.place.line;
    return r;
  }
  if (offset_ >= contents_.size()) return std::nullopt;
  auto end = contents_.find('\n', offset_);
  if (end == std::string::npos) end = contents_.size();
  std::size_t text_end = end;
  // The comparison with offset_ keeps an empty line from looking at the byte before it, which
  // belongs to the previous record or lies before the text.
  if (text_end > offset_ && contents_[text_end - 1] == '\r') --text_end;
  Record r;
  r.text = contents_.substr(offset_, text_end - offset_);
  // Steps over the line end. "a\r\nb" gives "a", moves to 3, gives "b" and moves to 5, past the
  // size of 4; a final "\n" adds no empty record.
  offset_ = end + 1;
  ++line_;
  r.place = place();
  return r;
}

void TextInput::rewind() {
  offset_ = 0;
  line_ = 0;
  pushed_.clear();
}

void TextInput::push_back(Record record) {
  // The count steps back to the line before the record, so place() agrees with what has been
  // consumed; next() sets it forward again.
  line_ = record.place.line > 0 ? record.place.line - 1 : 0;
  pushed_.push_back(std::move(record));
}

RecordPlace TextInput::place() const {
  return RecordPlace{name_, line_, unit_, {}};
}

// ---- TextOutput ----

TextOutput::TextOutput(std::filesystem::path path, std::string name, int unit, OpenFiles* files)
    : path_(std::move(path)), name_(std::move(name)), unit_(unit), files_(files) {}

std::optional<TextOutput> TextOutput::open(std::string_view dos_name, int unit, OpenFiles* files) {
  if (files) files->refuse({});
  if (is_console_name(dos_name)) {
    // The console gets no table, hence no claim, and can be opened repeatedly.
    TextOutput out({}, "CON:", unit, nullptr);
    out.console_ = true;
    out.file_ = stdout;
    return out;
  }
  const std::filesystem::path path = find_dos_path(dos_name);
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status)) {
    // A named pipe would hold the program until some reader came; a folder, a socket or a
    // block device is no text file either.
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_character_file(status)) {
      if (files && !std::filesystem::is_directory(status)) {
        files->refuse(clean_dos_name(dos_name) +
                      " is no regular file (a pipe, a socket or a block device)");
      }
      return std::nullopt;
    }
    // Permissions are tested now because the file is not opened until the first write, and a
    // refusal should come while the caller can still ask for another name.
    if (::access(path.c_str(), W_OK) != 0) return std::nullopt;
  } else {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::nullopt;
  }
  if (files && !files->claim(path, true, clean_dos_name(dos_name))) return std::nullopt;
  return TextOutput(path, clean_dos_name(dos_name), unit, files);
}

// The source loses its table pointer and stream and counts as closed, so its destructor neither
// releases the claim nor closes the file, and a write to it throws.
TextOutput::TextOutput(TextOutput&& other) noexcept
    : path_(std::move(other.path_)),
      name_(std::move(other.name_)),
      unit_(other.unit_),
      files_(std::exchange(other.files_, nullptr)),
      file_(std::exchange(other.file_, nullptr)),
      records_(other.records_),
      console_(other.console_),
      closed_(std::exchange(other.closed_, true)) {}

TextOutput& TextOutput::operator=(TextOutput&& other) noexcept {
  if (this != &other) {
    if (file_ && !console_) std::fclose(file_);
    // Must come before path_ is replaced, since the release looks the claim up by path_.
    give_back_claim();
    path_ = std::move(other.path_);
    name_ = std::move(other.name_);
    unit_ = other.unit_;
    files_ = std::exchange(other.files_, nullptr);
    file_ = std::exchange(other.file_, nullptr);
    records_ = other.records_;
    console_ = other.console_;
    closed_ = std::exchange(other.closed_, true);
  }
  return *this;
}

TextOutput::~TextOutput() {
  if (file_ && !console_) {
    // A failure here goes unreported, as a destructor must not throw; callers who need to know
    // call close() first.
    std::fclose(file_);
  } else if (file_) {
    std::fflush(file_);
  }
  give_back_claim();
}

void TextOutput::give_back_claim() {
  if (files_) files_->release(path_, true);
  files_ = nullptr;
}

RecordPlace TextOutput::where() const {
  // Names the record about to be written: after 3 good records an error is placed at 4.
  return RecordPlace{name_, records_ + 1, unit_, {}};
}

void TextOutput::open_now() {
  // "wb" empties an existing file, so old contents survive until the first record is written.
  file_ = std::fopen(path_.c_str(), "wb");
  if (!file_) {
    throw RunTimeError("cannot create the file: " + system_reason(), "open", where());
  }
}

void TextOutput::write(std::string_view record) {
  if (closed_) throw std::logic_error("record written to the closed file " + name_);
  if (!file_) open_now();
  const std::string_view end = console_ ? "\n" : "\r\n";
  if (std::fwrite(record.data(), 1, record.size(), file_) != record.size() ||
      std::fwrite(end.data(), 1, end.size(), file_) != end.size()) {
    throw RunTimeError("cannot write the file: " + system_reason(), "write", where());
  }
  ++records_;
}

void TextOutput::write(const std::vector<std::string>& records) {
  for (const auto& r : records) write(r);
}

void TextOutput::write_record(std::string_view layout, const std::vector<FieldValue>& values) {
  // All records are formatted before the first is written, so a value that cannot be formatted
  // leaves no partial output.
  write(platform::write_record(layouts_[layout], values));
}

void TextOutput::flush() {
  if (file_ && std::fflush(file_) != 0) {
    throw RunTimeError("cannot write the file: " + system_reason(), "flush", where());
  }
}

void TextOutput::close() {
  if (closed_) return;
  // Set before anything can fail, so a close that throws is not tried again; the stream is taken
  // out of file_ likewise, as fclose ends it even on failure.
  closed_ = true;
  std::FILE* f = std::exchange(file_, nullptr);
  // Done before fclose because the release calls stat, which could overwrite the errno reported
  // below.
  give_back_claim();
  if (!f) return;
  const int result = console_ ? std::fflush(f) : std::fclose(f);
  if (result != 0) {
    throw RunTimeError("cannot close the file: " + system_reason(), "close",
                       RecordPlace{name_, records_, unit_, {}});
  }
}

std::optional<std::string> read_whole_file(std::string_view dos_name) {
  if (is_console_name(dos_name)) return std::nullopt;
  // The bytes come back as stored, with line ends and any closing Ctrl-Z, and no claim is made.
  return slurp(find_dos_path(dos_name));
}

}  // namespace platform
