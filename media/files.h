#pragma once
// The game's outside files live in the working directory and are matched
// without regard to case ("fon.WAV" finds fon.wav). Only files count: a
// directory with a matching name is not the file, while a link to a file or
// to a device is (the tests point lbf.me at /dev/zero and /dev/full).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace media {

// The real path of `name` in `dir`, compared case-insensitively. An entry
// spelt exactly as asked wins over one that differs only in case.
std::optional<std::filesystem::path> findFile(const std::filesystem::path& dir,
                                              const std::string& name);

// findFile in the working directory (the path returned is absolute).
std::optional<std::filesystem::path> find(const std::string& name);
bool exists(const std::string& name);

// The folder of the running program: the application's folder when a
// QCoreApplication exists, else the folder of /proc/self/exe.
std::filesystem::path programDir();

// Where a pack is looked for, in this order: the program's folder, then the
// working directory.
std::vector<std::filesystem::path> packFolders();

}  // namespace media
