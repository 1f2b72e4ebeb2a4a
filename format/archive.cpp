#include "format/archive.h"
#include "format/memory.h"

#include <zip.h>

#include <algorithm>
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

std::string zipMessage(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

}  // namespace

void ZipFileCloser::operator()(zip_file* f) const { zip_fclose(f); }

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

std::optional<QByteArray> Archive::read(const std::string& path) const {
  std::optional<EntryStream> entry = stream(path);
  if (!entry) return std::nullopt;
  QByteArray bytes = entry->read(entry->size());
  entry->finish();
  return bytes;
}

std::optional<EntryStream> Archive::stream(const std::string& path) const {
  const auto it = items_.find(lowerAscii(path));
  if (it == items_.end()) return std::nullopt;
  return stream(it->second);
}

EntryStream Archive::stream(const Item& item) const {
  // The size is the archive's claim; it is checked before any memory is
  // given to it, and the data must then prove it exactly.
  if (item.size > static_cast<unsigned long long>(kMaxEntryBytes)) throw EntryError(EntryError::Cause::TooLarge);
  zip_file_t* file = zip_fopen_index(archive_, item.index, 0);
  if (!file) throw EntryError(EntryError::Cause::Damaged);
  return EntryStream(file, item.size);
}

EntryStream::EntryStream(zip_file* file, unsigned long long size) : file_(file), size_(size) {}

void EntryStream::read(void* into, unsigned long long n) {
  if (n > left() || !file_) throw EntryError(EntryError::Cause::Damaged);
  auto* to = static_cast<char*>(into);
  for (unsigned long long done = 0; done < n;) {
    const zip_int64_t got = zip_fread(file_.get(), to + done, n - done);
    if (got <= 0) throw EntryError(EntryError::Cause::Damaged);
    done += static_cast<unsigned long long>(got);
  }
  got_ += n;
}

QByteArray EntryStream::read(unsigned long long n) {
  if (n > left()) throw EntryError(EntryError::Cause::Damaged);
  QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
  preferLargePages(bytes.data(), bytes.size());
  read(bytes.data(), n);
  return bytes;
}

void EntryStream::finish() {
  char scrap[16384];
  while (left() > 0) read(scrap, std::min<unsigned long long>(left(), sizeof scrap));
  // Reading on to the end is what makes libzip compare the checksum; any
  // byte beyond the claimed size is damage too.
  char extra;
  if (zip_fread(file_.get(), &extra, 1) != 0) throw EntryError(EntryError::Cause::Damaged);
  if (zip_fclose(file_.release()) != 0) throw EntryError(EntryError::Cause::Damaged);
}

}  // namespace format
