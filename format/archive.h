#pragma once
// Reading a pack: a zip archive whose entries are read into memory when
// asked for, each checked against what the archive claims before and after.
// The pack builder writes packs with libzip on its own (tools/pack/archive).
#include <QByteArray>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

// libzip's archive and entry; its header stays in archive.cpp.
struct zip;
struct zip_file;

namespace format {

// Why an entry that is there cannot be read; each reader words it.
class EntryError : public std::runtime_error {
 public:
  enum class Cause { TooLarge, Damaged };
  explicit EntryError(Cause cause);
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

struct ZipFileCloser {
  void operator()(zip_file* f) const;
};

// An entry read in pieces, so a large picture is decoded as it is read
// rather than from a copy of all its bytes. It lives no longer than its
// archive, and an archive is read by one thread at a time.
class EntryStream {
 public:
  // The size the archive claims, within kMaxEntryBytes.
  unsigned long long size() const { return size_; }
  unsigned long long left() const { return size_ - got_; }
  // The next `n` bytes, all of them: throws EntryError (Damaged) when the
  // entry ends first or `n` is more than is left.
  void read(void* into, unsigned long long n);
  QByteArray read(unsigned long long n);
  // Reads what is left; only at the end does the checksum prove the whole,
  // so nothing made of the bytes is to be trusted before this returns.
  // Throws EntryError on damage, and on any byte past the claimed size.
  void finish();

 private:
  friend class Archive;
  EntryStream(zip_file* file, unsigned long long size);
  std::unique_ptr<zip_file, ZipFileCloser> file_;
  unsigned long long size_, got_ = 0;
};

class Archive {
 public:
  // Nothing when `path` is not a regular file (a pipe or a device would
  // block or stream for ever inside the zip reader), not a zip archive, or
  // holds no entry or more than kMaxPackEntries. `why` gets libzip's word
  // for a file that is there but is not an archive.
  static std::unique_ptr<Archive> open(const std::string& path, std::string* why = nullptr);
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive();

  // The bytes of entry `path` ("RCDATA/R001"), matched without regard to
  // case; nothing when there is no such entry. Throws EntryError when it is
  // larger than kMaxEntryBytes or its data do not prove what the archive says.
  std::optional<QByteArray> read(const std::string& path) const;
  // The same entry as a stream; throws as read does when it cannot be opened.
  std::optional<EntryStream> stream(const std::string& path) const;

 private:
  explicit Archive(zip* archive);
  struct Item {
    unsigned long long index;
    unsigned long long size;
    std::string name;
  };
  EntryStream stream(const Item& item) const;

  zip* archive_;
  std::unordered_map<std::string, Item> items_;  // keyed by lower-case name
};

}  // namespace format
