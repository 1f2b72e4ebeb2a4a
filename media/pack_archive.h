#pragma once
// Inside a pack: the open archive and its index, read once. Only media's own
// files see this; the rest of the game holds a PackHandle and nothing more.
#include <QByteArray>
#include <optional>
#include <string>
#include <unordered_map>

#include "media/error.h"
#include "media/pack.h"

struct zip;  // libzip's archive; its header stays in pack.cpp

namespace media {

class Pack {
 public:
  // Takes over `archive`; `name` is the pack as the game asked for it.
  Pack(zip* archive, std::string name);
  Pack(const Pack&) = delete;
  Pack& operator=(const Pack&) = delete;
  ~Pack();

  const std::string& name() const { return name_; }

  // The bytes of "type/name", both matched without regard to case; nothing
  // when the pack has no such entry. Throws when the entry is larger than
  // kMaxEntryBytes or its data do not match what the archive claims.
  std::optional<QByteArray> entry(const std::string& type, const std::string& name) const;

  Error missing(const std::string& resource) const;
  Error damaged(const std::string& resource) const;
  Error tooLarge(const std::string& resource) const;

 private:
  struct Item {
    unsigned long long index;
    unsigned long long size;
  };
  QByteArray read(const Item& item, const std::string& resource) const;

  zip* archive_;
  std::string name_;
  std::unordered_map<std::string, Item> items_;  // keyed by lower-case name
};

}  // namespace media
