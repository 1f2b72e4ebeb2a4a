/*
 * Turns a pack into a map of names to bytes, and such a map into a zip. Reading goes over the file
 * twice: libzip lists the names, then the format's own archive class fetches the bytes under each.
 * Failures are reported to the running test, not to the caller, who still gets whatever was read.
 */
#include "unit/tools/support/pack_reader.h"

#include <QFile>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <zip.h>

#include "format/archive.h"

namespace tools_test {
namespace {

// The entries' names as the archive stores them; of two that differ only in
// case the first, as the game's reader takes it.
std::vector<std::string> entryNames(const QString& path) {
  std::vector<std::string> names;
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
  if (!z) return names;
  std::set<std::string> seen;
  const zip_int64_t count = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
    if (!name) continue;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Compared in lower case but kept as stored: of "RCDATA/rub" and a later "rcdata/RUB" only the
    // first is listed.
    if (seen.insert(lower).second) names.push_back(name);
  }
  // Nothing was changed, so the handle is dropped without a write. The names are copies and
  // outlive it.
  zip_discard(z);
  return names;
}

}  // namespace

PackEntries readPack(const QString& path) {
  PackEntries out;
  const std::unique_ptr<format::Archive> archive = format::Archive::open(QFile::encodeName(path).toStdString());
  if (!archive) {
    ADD_FAILURE() << "not a readable pack: " << path.toStdString();
    return out;
  }
  for (const std::string& name : entryNames(path)) {
    try {
      // The right side runs first, so an entry that throws leaves no empty value in the map, and
      // the loop goes on to the next.
      out[QString::fromStdString(name)] = archive->read(name).value();
    } catch (const format::EntryError& e) {
      ADD_FAILURE() << "CRC or read error in " << name << ": " << e.what();
    }
  }
  return out;
}

void writeZip(const QString& path, const PackEntries& entries) {
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr) << path.toStdString();
  for (const auto& [name, data] : entries) {
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // `entries` must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0) << name.toStdString();
  }
  ASSERT_EQ(zip_close(z), 0) << path.toStdString();
}

QString gameDir() {
  // The test runner is meant to pass it in; the build's own folder otherwise.
  const QString fromEnv = qEnvironmentVariable("TIMPA_GAME_DIR");
  return fromEnv.isEmpty() ? QString(TIMPA_GAME_DIR_BUILT) : fromEnv;
}

QImage decode(const QByteArray& bytes, const char* format) {
  return QImage::fromData(bytes, format);
}

QStringList packEntryNames() {
  QStringList names;
  // The zeros are a fixed prefix, not padding: 7 gives R007, 18 gives R0018.
  for (int n = 1; n <= 18; ++n) names << QString("RCDATA/R00%1").arg(n);
  names << "RCDATA/rub" << "BITMAP/backfon1" << "BITMAP/backfon2" << "WAVE/rotate"
        << "WAVE/strik" << "WAVE/kare";
  return names;
}

QStringList denseEntryNames() {
  QStringList names;
  for (const QString& name : packEntryNames())
    if (!name.startsWith("WAVE/")) names << name + "@2x";
  return names;
}

}  // namespace tools_test
