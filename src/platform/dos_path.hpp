#pragma once
// File names as DOS finds them: letter case does not matter in the name of an existing file or
// folder (an exact match wins), "\" and "/" both separate folders, trailing blanks and a trailing
// dot are dropped, and "CON:" is the console.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// True for "CON:" and "CON" in any case, with trailing blanks.
bool is_console_name(std::string_view name);

/// The name as the user wrote it, cleaned: trailing blanks and a trailing dot dropped, "\" as "/".
std::string clean_dos_name(std::string_view name);

/// The path on this machine for a DOS name: each existing folder and file is found whatever its
/// letter case (an exact match first); a part that does not exist is kept as written, so a new
/// file is created with the name the user gave.
std::filesystem::path find_dos_path(std::string_view name);

/// True when the name resolves to an existing regular file.
bool dos_file_exists(std::string_view name);

/// A name put together from a path, a base and a suffix; never cut.
std::string join_name(std::string_view path, std::string_view base, std::string_view suffix);

/// The part of a name before the dot that ends its base; the dot is looked for only behind the
/// last folder separator. A name without such a dot is its own base.
std::string base_name(std::string_view name);

/// The command tail: the arguments, each behind one blank (" /B /S").
std::string command_tail(int argc, const char* const* argv);

}  // namespace platform
