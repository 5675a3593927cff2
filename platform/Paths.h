#pragma once
// Where Vantor's files lie: the program's folder holds what ships read-only;
// the per-user folder holds what Vantor writes for itself. Folder paths end
// with '/'.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable; empty when it cannot be found.
std::string ProgramFolder();

// $XDG_DATA_HOME/vantor/, else ~/.local/share/vantor/, created with mode 0700
// when missing; empty when it cannot be made.
std::string UserFolder();

// A folder of one name (such as "temp") inside the per-user folder, created
// with mode 0700 when missing; empty when it cannot be made or the name is
// not a single plain folder name.
std::string UserSubfolder(std::string_view name);

// Creates a new empty file folder + prefix + (unique part) + suffix, mode
// 0600, with O_EXCL, so no other file is ever taken over; its path, or
// nothing when no file could be made.
std::optional<std::string> CreateUniqueFile(const std::string& folder, std::string_view prefix,
                                            std::string_view suffix);

// Writes bytes to a new file beside path and renames it over the old one,
// which stays whole when anything fails; a replaced file keeps its
// permissions, a new one gets those of any new file (0666 less the umask).
// False when the file was not written.
bool ReplaceFile(const std::string& path, std::string_view bytes);

} // namespace platform
