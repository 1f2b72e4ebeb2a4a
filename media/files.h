#pragma once
// The game's outside files live in the working directory and are matched
// without regard to case ("fon.WAV" finds fon.wav). Only regular files
// count: a directory with a matching name is not the file.
#include <filesystem>
#include <optional>
#include <string>

namespace media {

// The real path of `name` in `dir`, compared case-insensitively.
std::optional<std::filesystem::path> findFile(const std::filesystem::path& dir,
                                              const std::string& name);

// findFile in the working directory.
std::optional<std::filesystem::path> find(const std::string& name);
bool exists(const std::string& name);

}  // namespace media
