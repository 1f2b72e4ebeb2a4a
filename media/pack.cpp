#include <zip.h>

#include <memory>

#include "media/files.h"
#include "media/pack_archive.h"

namespace fs = std::filesystem;

namespace media {

namespace {

// Entry names are ASCII ("RCDATA/R001"); folding only ASCII keeps a stray
// byte from turning into some other letter.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

Pack::Pack(zip* archive, std::string name) : archive_(archive), name_(std::move(name)) {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    const auto index = static_cast<zip_uint64_t>(i);
    if (zip_stat_index(archive_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE))
      continue;
    // The first of two names that differ only in case wins, as on disk.
    items_.try_emplace(lowerAscii(st.name), Item{index, st.size});
  }
}

Pack::~Pack() { zip_discard(archive_); }

Error Pack::missing(const std::string& resource) const {
  return Error("Ресурс " + resource + " не найден в библиотеке " + name_);
}

Error Pack::damaged(const std::string& resource) const {
  return Error("Ресурс " + resource + " в библиотеке " + name_ + " повреждён");
}

Error Pack::tooLarge(const std::string& resource) const {
  return Error("Ресурс " + resource + " в библиотеке " + name_ + " слишком велик");
}

std::optional<QByteArray> Pack::entry(const std::string& type, const std::string& name) const {
  const auto it = items_.find(lowerAscii(type + "/" + name));
  if (it == items_.end()) return std::nullopt;
  return read(it->second, name);
}

QByteArray Pack::read(const Item& item, const std::string& resource) const {
  // The size is the archive's claim; it is checked before any memory is
  // given to it, and the data must then prove it exactly.
  if (item.size > static_cast<unsigned long long>(kMaxEntryBytes)) throw tooLarge(resource);
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_, item.index, 0));
  if (!file) throw damaged(resource);

  QByteArray bytes(static_cast<qsizetype>(item.size), Qt::Uninitialized);
  zip_uint64_t got = 0;
  while (got < item.size) {
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, item.size - got);
    if (n <= 0) throw damaged(resource);
    got += static_cast<zip_uint64_t>(n);
  }
  // Reading on to the end is what makes libzip compare the checksum; any
  // byte beyond the claimed size is damage too.
  char extra;
  if (zip_fread(file.get(), &extra, 1) != 0) throw damaged(resource);
  if (zip_fclose(file.release()) != 0) throw damaged(resource);
  return bytes;
}

namespace {

PackHandle openArchive(const std::string& path, std::string name) {
  // Only a regular file can be a pack: a pipe or device would block or
  // stream forever inside the zip reader.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return nullptr;
  int error = 0;
  // Each entry is checked when it is read (sizes, CRC), so the archive is
  // not walked header by header here: that would cost every start.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return nullptr;
  // libzip takes an empty file for an empty archive; neither holds a
  // resource, and a flood of entries is a hostile archive, not a pack.
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count <= 0 || count > kMaxPackEntries) {
    zip_discard(archive);
    return nullptr;
  }
  return std::make_shared<Pack>(archive, std::move(name));
}

}  // namespace

PackHandle openPackFile(const std::string& path) {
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
