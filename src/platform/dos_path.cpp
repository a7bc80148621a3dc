/*
 * Turns file names written the DOS way into paths on this machine, and does small jobs on such
 * names. A lookup starts with clean_dos_name; find_dos_path then splits the cleaned name at '/'
 * and lets find_entry match the parts one after the other against the folder found so far.
 * dos_file_exists rules out the console names before it asks the file system. Nothing is
 * remembered between calls, so a lookup sees the folders as they are at that moment.
 */
#include "platform/dos_path.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {

namespace {

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

std::string_view without_trailing_blanks(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// The entry of `folder` whose name is `part`: an exact match first, then one that differs only
// in letter case (the first in name order, so the choice does not depend on the folder's order).
std::optional<std::string> find_entry(const std::filesystem::path& folder,
                                      const std::string& part) {
  std::error_code ec;
  // An error from exists() counts as "not there", and the search goes on with the folder's
  // entries.
  if (std::filesystem::exists(folder / part, ec)) return part;
  std::optional<std::string> found;
  // A relative name starts with an empty folder, which the iterator cannot open, hence ".". A
  // folder that cannot be listed sets ec, and the part then counts as missing.
  std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
  if (ec) return std::nullopt;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (same_ignoring_case(name, part) && (!found || name < *found)) found = name;
  }
  return found;
}

}  // namespace

bool is_console_name(std::string_view name) {
  const std::string clean = clean_dos_name(name);
  return same_ignoring_case(clean, "CON:") || same_ignoring_case(clean, "CON");
}

std::string clean_dos_name(std::string_view name) {
  std::string s(without_trailing_blanks(name));
  // A trailing dot ends an empty extension ("NAME." is "NAME"); "." and ".." are folders.
  if (s.size() > 1 && s.back() == '.' && s[s.size() - 2] != '.' && !is_separator(s[s.size() - 2])) {
    // The blanks are gone by now, so "NAME. " loses its dot as well.
    s.pop_back();
  }
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::filesystem::path find_dos_path(std::string_view name) {
  const std::string clean = clean_dos_name(name);
  std::filesystem::path found;
  // The loop below drops empty parts, so the root has to be put in here or "/A" would become
  // relative.
  if (!clean.empty() && clean.front() == '/') found = "/";
  bool searching = true;  // false once a part is missing: the rest is kept as written
  std::size_t start = 0;
  // After the last part start is size() + 1, which ends the loop.
  while (start <= clean.size()) {
    auto end = clean.find('/', start);
    if (end == std::string::npos) end = clean.size();
    const std::string part = clean.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (searching && part != "." && part != "..") {
      if (auto entry = find_entry(found, part)) {
        found /= *entry;
        continue;
      }
      // Nothing can lie below a missing folder, so the later parts need no lookup.
      searching = false;
    }
    found /= part;
  }
  return found;
}

bool dos_file_exists(std::string_view name) {
  if (is_console_name(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(find_dos_path(name), ec);
}

std::string join_name(std::string_view path, std::string_view base, std::string_view suffix) {
  std::string out(without_trailing_blanks(path));
  out += without_trailing_blanks(base);
  out += without_trailing_blanks(suffix);
  return out;
}

std::string base_name(std::string_view name) {
  const std::string_view s = without_trailing_blanks(name);
  std::size_t folder_end = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (is_separator(s[k])) folder_end = k + 1;
  }
  // In "DIR.X/NAME.TXT" folder_end is 6, so the dot found is at 10 and the base is "DIR.X/NAME".
  const auto dot = s.find('.', folder_end);
  return std::string(dot == std::string_view::npos ? s : s.substr(0, dot));
}

std::string command_tail(int argc, const char* const* argv) {
  std::string tail;
  for (int k = 1; k < argc; ++k) {
    tail += ' ';
    tail += argv[k];
  }
  return tail;
}

}  // namespace platform
