#pragma once
// Reading and writing packs: zip archives of entries named "TYPE/NAME".
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace format {
class Archive;
}

namespace pack {

struct Entry {
  QString name;     // "RCDATA/R001", "BITMAP/backfon1", "WAVE/rotate" …
  QByteArray data;
  QString source;   // what it was made of, as the player's messages name it
};

// An existing pack to take missing pieces from.
class BasePack {
 public:
  // Throws pack::Error when `path` is not a readable pack.
  explicit BasePack(const QString& path);
  ~BasePack();
  BasePack(const BasePack&) = delete;
  BasePack& operator=(const BasePack&) = delete;

  const QString& path() const { return path_; }
  // The entry's bytes, its name matched without regard to case; nothing when
  // the pack has no such entry. Throws when the entry cannot be read.
  std::optional<QByteArray> find(const QString& name) const;

 private:
  QString path_;
  std::unique_ptr<format::Archive> archive_;
};

// Every entry is stored as it is: the game reads its pack at every start,
// and inflating a background costs it more time than the disk saves.
// Writes the pack to a temporary name beside `path` and renames it into
// place only when complete, so a failure never leaves half a pack (nor
// harms an older pack of that name). Throws pack::Error.
void writePack(const QString& path, const std::vector<Entry>& entries);

}  // namespace pack
