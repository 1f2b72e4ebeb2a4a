/*
 * Opens resource archives and wraps each in a Pack, which looks entries up as "type/name" and
 * rethrows the archive's EntryError as an Error naming the resource and the library. openPack()
 * searches the pack folders in order and openPackFile() takes a path; both end in openArchive(),
 * which gives a null handle when the archive does not open.
 */
#include <memory>

#include "media/files.h"
#include "media/pack_archive.h"

namespace fs = std::filesystem;

namespace media {

Pack::Pack(std::unique_ptr<format::Archive> archive, std::string name)
    : archive_(std::move(archive)), name_(std::move(name)) {}

Error Pack::missing(const std::string& resource) const {
  return Error("Ресурс " + resource + " не найден в библиотеке " + name_);
}

Error Pack::damaged(const std::string& resource) const {
  return Error("Ресурс " + resource + " в библиотеке " + name_ + " повреждён");
}

Error Pack::tooLarge(const std::string& resource) const {
  return Error("Ресурс " + resource + " в библиотеке " + name_ + " слишком велик");
}

Error Pack::failed(const format::EntryError& e, const std::string& resource) const {
  // Every cause but TooLarge is told as damage.
  return e.cause() == format::EntryError::Cause::TooLarge ? tooLarge(resource) : damaged(resource);
}

std::optional<QByteArray> Pack::entry(const std::string& type, const std::string& name) const {
  try {
    // An empty result passes through as it is, without missing() being thrown.
    return archive_->read(type + "/" + name);
  } catch (const format::EntryError& e) {
    throw failed(e, name);
  }
}

std::optional<format::EntryStream> Pack::stream(const std::string& type, const std::string& name) const {
  try {
    // Only errors thrown while the stream is being made are translated here, not those from later
    // use of it.
    return archive_->stream(type + "/" + name);
  } catch (const format::EntryError& e) {
    throw failed(e, name);
  }
}

namespace {

PackHandle openArchive(const std::string& path, std::string name) {
  std::unique_ptr<format::Archive> archive = format::Archive::open(path);
  if (!archive) return nullptr;
  return std::make_shared<Pack>(std::move(archive), std::move(name));
}

}  // namespace

PackHandle openPackFile(const std::string& path) {
  // Error texts show the bare file name: "packs/blq.dll" is told as "blq.dll".
  return openArchive(path, fs::path(path).filename().string());
}

PackHandle openPack(const std::string& name) {
  for (const fs::path& dir : packFolders()) {
    // The first pack found is the one the player gets, even when it turns
    // out broken: quietly taking another copy would hide the damage.
    if (const auto file = findFile(dir, name)) return openArchive(file->string(), name);
  }
  return nullptr;
}

}  // namespace media
