#pragma once
// Running timpa-pack as a player would, on folders made by the test.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "unit/tools/support/pack_reader.h"

namespace tools_test {

struct PackRun {
  int code = -1;
  QString out, err;
};

// Fails the current test when timpa-pack hangs.
PackRun runPack(const QStringList& args);
// The same with its address space capped at `bytes`, so a run that would
// take more fails at once instead of crowding the machine (no cap under
// AddressSanitizer, which reserves more than any cap for itself).
PackRun runPackCapped(const QStringList& args, qint64 bytes);

// A colour of its own for each face number, far apart from its neighbours.
QColor faceColour(int k);
QImage solid(QSize size, QColor c);
void save(const QString& path, const QImage& img, const char* format = nullptr);
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// Everything but the faces, so a folder can stand without --base; the
// backgrounds have an outline to cut, as a real one has.
void writeExtras(const QString& dir);
// 01.png, 02.bmp … 18.bmp in faceColour, each of its own size, each too
// small for a face at twice the size.
void writeNumberedFaces(const QString& dir);

// The colour at the middle of face `face` as stored in the pack.
QColor centreOf(const PackEntries& p, int face);
bool near(QColor a, QColor b, int tolerance = 12);

// An input folder and an output folder of its own for each test.
class PackFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    ASSERT_TRUE(QDir().mkpath(in()));
    ASSERT_TRUE(QDir().mkpath(outDir()));
  }
  QString in() const { return tmp_.path() + "/in"; }
  // A file named like a pack that is not one.
  QString brokenBase() const {
    const QString path = tmp_.path() + "/base.dll";
    writeBytes(path, "PK but not really a zip");
    return path;
  }
  QString outDir() const { return tmp_.path() + "/out"; }
  QString out() const { return outDir() + "/blq.dll"; }
  QStringList outFiles() const { return QDir(outDir()).entryList(QDir::Files | QDir::Hidden); }

 private:
  QTemporaryDir tmp_{QDir::currentPath() + "/pack-XXXXXX"};
};

}  // namespace tools_test
