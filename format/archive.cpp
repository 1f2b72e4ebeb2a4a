#include "format/archive.h"
#include "format/memory.h"

#include <zip.h>

#include <filesystem>

#include "format/entries.h"

namespace format {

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

std::string zipMessage(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

}  // namespace

EntryError::EntryError(Cause cause)
    : std::runtime_error(cause == Cause::TooLarge ? "entry too large" : "entry damaged"), cause_(cause) {}

std::unique_ptr<Archive> Archive::open(const std::string& path, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  int error = 0;
  // Each entry is checked when it is read (sizes, CRC), so the archive is
  // not walked header by header here: that would cost every start.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) {
    if (why) *why = zipMessage(error);
    return nullptr;
  }
  // libzip takes an empty file for an empty archive; neither holds a
  // resource, and a flood of entries is a hostile archive, not a pack.
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count <= 0 || count > kMaxPackEntries) {
    if (why) *why = count <= 0 ? "нет ни одного файла" : "слишком много файлов";
    zip_discard(archive);
    return nullptr;
  }
  return std::unique_ptr<Archive>(new Archive(archive));
}

Archive::Archive(zip* archive) : archive_(archive) {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    const auto index = static_cast<zip_uint64_t>(i);
    if (zip_stat_index(archive_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE))
      continue;
    // The first of two names that differ only in case wins, as on disk.
    items_.try_emplace(lowerAscii(st.name), Item{index, st.size, st.name});
  }
}

Archive::~Archive() { zip_discard(archive_); }

std::vector<std::string> Archive::names() const {
  std::vector<std::string> list;
  for (const auto& [key, item] : items_) list.push_back(item.name);
  return list;
}

std::optional<QByteArray> Archive::read(const std::string& path) const {
  const auto it = items_.find(lowerAscii(path));
  if (it == items_.end()) return std::nullopt;
  return read(it->second);
}

QByteArray Archive::read(const Item& item) const {
  using Cause = EntryError::Cause;
  // The size is the archive's claim; it is checked before any memory is
  // given to it, and the data must then prove it exactly.
  if (item.size > static_cast<unsigned long long>(kMaxEntryBytes)) throw EntryError(Cause::TooLarge);
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_, item.index, 0));
  if (!file) throw EntryError(Cause::Damaged);

  QByteArray bytes(static_cast<qsizetype>(item.size), Qt::Uninitialized);
  preferLargePages(bytes.data(), bytes.size());
  zip_uint64_t got = 0;
  while (got < item.size) {
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, item.size - got);
    if (n <= 0) throw EntryError(Cause::Damaged);
    got += static_cast<zip_uint64_t>(n);
  }
  // Reading on to the end is what makes libzip compare the checksum; any
  // byte beyond the claimed size is damage too.
  char extra;
  if (zip_fread(file.get(), &extra, 1) != 0) throw EntryError(Cause::Damaged);
  if (zip_fclose(file.release()) != 0) throw EntryError(Cause::Damaged);
  return bytes;
}

}  // namespace format
