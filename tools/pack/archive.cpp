/*
 * Looks up entries in an existing pack and writes new packs through libzip, reporting failures as
 * Error with a message for the player. Writing queues the entries first, lets zip_close do the
 * actual output to a temporary file, then renames that file into place.
 */
#include "tools/pack/archive.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <zip.h>

#include "format/archive.h"
#include "tools/pack/error.h"

namespace pack {

namespace {

QString zipMessage(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&e));
  zip_error_fini(&e);
  return text;
}

// Every entry gets the same date, so the same inputs give the same pack.
constexpr time_t kEntryTime = 978307200;  // 2001-01-01

}  // namespace

BasePack::BasePack(const QString& path) : path_(path) {
  std::string why = "это не файл";
  archive_ = format::Archive::open(QFile::encodeName(path).toStdString(), &why);
  if (!archive_)
    throw Error(QString::fromUtf8("не удалось открыть пакет «%1» (%2)").arg(path, QString::fromStdString(why)));
}

// Defined here because the header only declares format::Archive, and unique_ptr needs the full
// type to delete it.
BasePack::~BasePack() = default;

std::optional<QByteArray> BasePack::find(const QString& name) const {
  try {
    return archive_->read(name.toStdString());
  } catch (const format::EntryError&) {
    throw Error(QString::fromUtf8("в пакете «%1» не читается %2").arg(path_, name));
  }
}

void writePack(const QString& path, const std::vector<Entry>& entries) {
  // The process id keeps two runs writing the same pack from sharing a temporary file.
  const QString temp = QString("%1.part-%2").arg(path).arg(QCoreApplication::applicationPid());
  const QByteArray tempName = QFile::encodeName(temp);
  // Removes the temporary file and returns the error; the caller throws it.
  const auto failed = [&](const QString& why) {
    QFile::remove(temp);
    return Error(QString::fromUtf8("не удалось записать пакет «%1» (%2)").arg(path, why));
  };

  int code = 0;
  zip_t* z = zip_open(tempName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) throw failed(zipMessage(code));
  for (const Entry& e : entries) {
    // The final 0 means libzip neither copies nor frees these bytes. It reads them in zip_close,
    // so `entries` must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
    const zip_int64_t index =
        src ? zip_file_add(z, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // A source that was not added still belongs to us; once added, it belongs to the archive.
      if (src) zip_source_free(src);
      // Copied first, because zip_discard frees the archive that owns the text.
      const QString why = QString::fromUtf8(zip_strerror(z));
      zip_discard(z);
      throw failed(why);
    }
    const auto i = zip_uint64_t(index);
    zip_set_file_compression(z, i, ZIP_CM_STORE, 0);
    zip_file_set_mtime(z, i, kEntryTime, 0);
  }
  // A failed close leaves the archive open, so it still has to be discarded.
  if (zip_close(z) != 0) {
    const QString why = QString::fromUtf8(zip_strerror(z));
    zip_discard(z);
    throw failed(why);
  }
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(tempName.toStdString()),
                          std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
  if (ec) throw failed(QString::fromStdString(ec.message()));
}

}  // namespace pack
