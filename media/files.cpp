/*
 * Finds files by walking a directory and comparing names without regard to case, and lists the
 * folders where packs are sought. File-system errors are taken as error codes, not exceptions, so
 * a failed lookup shows up as an empty result.
 */
#include "media/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace fs = std::filesystem;

namespace media {

namespace {

// A dangling link is nothing to read, and a directory is not a file.
bool isFileLike(const fs::directory_entry& entry) {
  std::error_code ec;
  const fs::file_status st = entry.status(ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

}  // namespace

std::optional<fs::path> findFile(const fs::path& dir, const std::string& name) {
  const QString wanted = QString::fromStdString(name);
  std::optional<fs::path> found;
  std::error_code ec;
  // An error ends the walk quietly: an unreadable directory gives nothing, and one that fails
  // midway gives the best match so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entryName = it->path().filename().native();
    if (QFile::decodeName(entryName.c_str()).compare(wanted, Qt::CaseInsensitive) != 0 ||
        !isFileLike(*it))
      continue;
    // An exact spelling ends the search at once. Other matches compete by byte order, where
    // capitals come first: for fon.wav, FON.WAV beats Fon.wav.
    if (entryName == name) return it->path();
    // Directory order is arbitrary; keep the smallest spelling so the same
    // folder always gives the same file.
    if (!found || entryName < found->filename().native()) found = it->path();
  }
  return found;
}

std::optional<fs::path> find(const std::string& name) {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return std::nullopt;
  return findFile(cwd, name);
}

bool exists(const std::string& name) { return find(name).has_value(); }

fs::path programDir() {
  if (QCoreApplication::instance())
    return fs::path(QCoreApplication::applicationDirPath().toStdString());
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

std::vector<fs::path> packFolders() {
  std::vector<fs::path> folders;
  std::error_code ec;
  // On failure current_path(ec) gives an empty path, which is dropped just as an unknown program
  // folder is.
  for (fs::path dir : {programDir(), fs::current_path(ec)})
    if (!dir.empty()) folders.push_back(std::move(dir));
  return folders;
}

}  // namespace media
