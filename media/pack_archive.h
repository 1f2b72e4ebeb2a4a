#pragma once
// Inside a pack: the open archive, read once. Only media's own files see
// this; the rest of the game holds a PackHandle and nothing more.
#include <QByteArray>
#include <memory>
#include <optional>
#include <string>

#include "format/archive.h"
#include "media/error.h"
#include "media/pack.h"

namespace media {

class Pack {
 public:
  // `name` is the pack as the game asked for it.
  Pack(std::unique_ptr<format::Archive> archive, std::string name);

  const std::string& name() const { return name_; }

  // The bytes of "type/name", both matched without regard to case; nothing
  // when the pack has no such entry. Throws when the entry is too large or
  // its data do not match what the archive claims.
  std::optional<QByteArray> entry(const std::string& type, const std::string& name) const;
  // The same entry, to be read as it goes; throws as `entry` does when it
  // cannot be opened. Its reads throw format::EntryError: see `failed`.
  std::optional<format::EntryStream> stream(const std::string& type, const std::string& name) const;
  // The player's words for an entry that could not be read.
  Error failed(const format::EntryError& e, const std::string& resource) const;

  Error missing(const std::string& resource) const;
  Error damaged(const std::string& resource) const;
  Error tooLarge(const std::string& resource) const;

 private:
  std::unique_ptr<format::Archive> archive_;
  std::string name_;
};

}  // namespace media
