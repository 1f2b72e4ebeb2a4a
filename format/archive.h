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
#include <vector>

struct zip;  // libzip's archive; its header stays in archive.cpp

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

  // The entries' names as stored.
  std::vector<std::string> names() const;
  // The bytes of entry `path` ("RCDATA/R001"), matched without regard to
  // case; nothing when there is no such entry. Throws EntryError when it is
  // larger than kMaxEntryBytes or its data do not prove what the archive says.
  std::optional<QByteArray> read(const std::string& path) const;

 private:
  explicit Archive(zip* archive);
  struct Item {
    unsigned long long index;
    unsigned long long size;
    std::string name;
  };
  QByteArray read(const Item& item) const;

  zip* archive_;
  std::unordered_map<std::string, Item> items_;  // keyed by lower-case name
};

}  // namespace format
