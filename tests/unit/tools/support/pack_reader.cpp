#include "unit/tools/support/pack_reader.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace tools_test {

PackEntries readPack(const QString& path) {
  PackEntries out;
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z) {
    ADD_FAILURE() << "not a readable zip: " << path.toStdString() << " (code " << code << ")";
    return out;
  }
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_index(z, zip_uint64_t(i), 0, &st);
    QByteArray data(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    EXPECT_NE(f, nullptr) << st.name;
    if (!f) continue;
    EXPECT_EQ(zip_fread(f, data.data(), st.size), zip_int64_t(st.size)) << st.name;
    EXPECT_EQ(zip_fclose(f), 0) << "CRC or read error in " << st.name;
    out[QString::fromUtf8(st.name)] = data;
  }
  zip_discard(z);
  return out;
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
